#include "imaging/BackgroundLoad.h"

#include <QCoreApplication>
#include <QEvent>
#include <QObject>
#include <set>
#include <string>

#include "imaging/Image.h"

namespace {

class LoadedEvent : public QEvent {
public:
    static QEvent::Type Kind() {
        static const int kind = QEvent::registerEventType();
        return static_cast<QEvent::Type>(kind);
    }
    explicit LoadedEvent(std::unique_ptr<CImage> loaded)
        : QEvent(Kind()), image(std::move(loaded)) {}
    std::unique_ptr<CImage> image;
};

}  // namespace

// Receives the worker's event on the thread it was made on.
class CBackgroundLoad::CReceiver : public QObject {
public:
    explicit CReceiver(Done done) : m_done(std::move(done)) { All().insert(this); }
    ~CReceiver() override { All().erase(this); }
    bool event(QEvent* e) override {
        if (e->type() != LoadedEvent::Kind())
            return QObject::event(e);
        auto image = std::move(static_cast<LoadedEvent*>(e)->image);
        if (s_hold)
            m_held = std::move(image);
        else
            m_done(std::move(image));
        return true;
    }
    void Release() {
        if (m_held)
            QCoreApplication::postEvent(this, new LoadedEvent(std::move(m_held)));
    }

    // Receivers live and are held on the user-interface thread only.
    static std::set<CReceiver*>& All() {
        static std::set<CReceiver*> all;
        return all;
    }
    static inline bool s_hold = false;

private:
    Done m_done;
    std::unique_ptr<CImage> m_held;
};

void CBackgroundLoad::HoldHandOvers(bool hold) {
    CReceiver::s_hold = hold;
    if (!hold) {
        for (CReceiver* receiver : CReceiver::All())
            receiver->Release();
    }
}

CBackgroundLoad::CBackgroundLoad(const CString& path, Done done)
    : m_receiver(std::make_unique<CReceiver>(std::move(done))) {
    QObject* target = m_receiver.get();
    const std::string file(path.GetString(), static_cast<std::size_t>(path.GetLength()));
    // Qt's posting is safe from any thread; the event owns the image until
    // it is delivered, or dropped with the receiver.
    m_worker = std::thread([target, file] {
        auto image = std::make_unique<CImage>();
        image->Load(file.c_str(), CLoadOption());
        QCoreApplication::postEvent(target, new LoadedEvent(std::move(image)));
    });
}

CBackgroundLoad::~CBackgroundLoad() {
    m_worker.join();
    // Deleting the receiver drops an event not yet delivered, image and all.
    m_receiver.reset();
}
