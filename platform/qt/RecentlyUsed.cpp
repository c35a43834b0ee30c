/*
 * Adds a file to the desktop's XBEL list of recently used files, or refreshes the entry it already
 * has. AddToRecentlyUsed checks the path and the list's size, reads the old list and passes it to
 * CListMerge, which copies it token by token and changes only the entry for our file. The new list
 * is built in memory and written only after the old one has parsed to its end, so a list that
 * cannot be read stays untouched.
 */
#include "platform/RecentlyUsed.h"

#include <sys/stat.h>

#include <algorithm>
#include <utility>

#include <QByteArray>
#include <QDateTime>
#include <QFile>
#include <QUrl>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

#include "platform/FileSystem.h"
#include "platform/XdgBaseDirs.h"

namespace {

const QString kBookmarkNs = "http://www.freedesktop.org/standards/desktop-bookmarks";
const QString kMimeNs = "http://www.freedesktop.org/standards/shared-mime-info";

QString Q(const CString& text) {
    return QString::fromUtf8(text.GetString());
}

// One pass over the old list, writing the new one as it goes.
class CListMerge {
public:
    // The time is fixed once here, so every stamp written in one merge is the same.
    CListMerge(const RecentlyUsedFile& file, const RecentlyUsedApp& app, std::time_t now)
        : m_file(file), m_app(app) {
        m_href = QUrl::fromLocalFile(QFile::decodeName(file.path.GetString())).toEncoded();
        // UTC in ISO form: a time of 0 gives "1970-01-01T00:00:00Z".
        m_now = QDateTime::fromSecsSinceEpoch(static_cast<qint64>(now), Qt::UTC)
                    .toString(Qt::ISODate);
    }

    // False when the old list is no bookmark list that reads to its end.
    bool Merge(const QByteArray& old, QByteArray& merged) {
        QXmlStreamWriter writer(&merged);
        // Points at a local writer, so the other methods may use m_writer only while Merge runs.
        m_writer = &writer;
        // An empty list gets a whole new document. Both namespaces are declared on the root, so
        // that the elements inside can use their prefixes.
        if (old.isEmpty()) {
            writer.writeStartDocument();
            writer.writeStartElement("xbel");
            writer.writeAttribute("version", "1.0");
            writer.writeNamespace(kBookmarkNs, "bookmark");
            writer.writeNamespace(kMimeNs, "mime");
            WriteOurBookmark();
            writer.writeEndElement();
            writer.writeEndDocument();
            return true;
        }
        QXmlStreamReader reader(old);
        if (!CopyDocument(reader))
            return false;
        // The root must have been seen too, so input without any element is refused.
        return !reader.hasError() && m_bSawRoot;
    }

private:
    // Depth counts the open elements: 1 is inside the root, 2 inside one of its direct children.
    // Returns false as soon as the reader fails or the root is not a plain xbel element.
    bool CopyDocument(QXmlStreamReader& reader) {
        int depth = 0;
        while (!reader.atEnd()) {
            reader.readNext();
            if (reader.hasError())
                return false;
            if (reader.isStartElement()) {
                ++depth;
                if (depth == 1 && (reader.name() != QLatin1String("xbel") ||
                                   !reader.namespaceUri().isEmpty()))
                    return false;
                m_bSawRoot = true;
                // Only bookmarks directly under the root are compared; deeper ones are copied as
                // they are.
                if (depth == 2 && reader.name() == QLatin1String("bookmark") &&
                    reader.attributes().value("href") == QLatin1String(m_href)) {
                    if (!CopyOurBookmark(reader))
                        return false;
                    // CopyOurBookmark has read and written the closing tag as well, so the level
                    // is taken back and the current token must not be written again.
                    --depth;
                    continue;
                }
            } else if (reader.isEndElement()) {
                // At the root's closing tag, which has not been copied yet, a missing entry can
                // still go in as the last child.
                if (depth == 1 && !m_bFound)
                    WriteOurBookmark();
                --depth;
            }
            m_writer->writeCurrentToken(reader);
        }
        return true;
    }

    // Our entry again: its times now, our application's count one more, and
    // every other part as it was.
    bool CopyOurBookmark(QXmlStreamReader& reader) {
        m_bFound = true;
        WriteStartReplacing(reader, {{"modified", m_now}, {"visited", m_now}});
        // The bookmark's start tag is already written, so the loop ends after copying the matching
        // end tag.
        int depth = 1;
        bool counted = false;
        while (depth > 0 && !reader.atEnd()) {
            reader.readNext();
            if (reader.hasError())
                return false;
            if (reader.isStartElement()) {
                if (!counted && IsApplication(reader) &&
                    reader.attributes().value("name") == Q(m_app.name)) {
                    WriteOurApplicationFrom(reader);
                    counted = true;
                    // The whole application element has been consumed, so depth stays unchanged
                    // and nothing is copied here.
                    continue;
                }
                ++depth;
            } else if (reader.isEndElement()) {
                // The applications element closes without naming us: our entry goes in before its
                // end tag, with a count of 1.
                if (!counted && reader.namespaceUri() == kBookmarkNs &&
                    reader.name() == QLatin1String("applications")) {
                    WriteOurApplication(1);
                    counted = true;
                }
                --depth;
            }
            m_writer->writeCurrentToken(reader);
        }
        // Input that stops early, or an error inside WriteOurApplicationFrom, leaves depth above
        // zero and fails the merge.
        return depth == 0;
    }

    // Compares the namespace URI rather than the prefix, since a list may bind any prefix to it.
    static bool IsApplication(const QXmlStreamReader& reader) {
        return reader.namespaceUri() == kBookmarkNs &&
               reader.name() == QLatin1String("application");
    }

    // The element where the reader is, with the given attributes (of no
    // namespace) set to their new values, added where missing.
    void WriteStartReplacing(const QXmlStreamReader& reader,
                             std::initializer_list<std::pair<const char*, QString>> values) {
        // The start tag comes first, then its namespace declarations, then the attributes, because
        // the writer applies each to the element just opened.
        m_writer->writeStartElement(reader.namespaceUri().toString(), reader.name().toString());
        for (const QXmlStreamNamespaceDeclaration& ns : reader.namespaceDeclarations())
            m_writer->writeNamespace(ns.namespaceUri().toString(), ns.prefix().toString());
        QXmlStreamAttributes attributes = reader.attributes();
        for (const auto& [name, value] : values) {
            bool replaced = false;
            for (QXmlStreamAttribute& attribute : attributes) {
                if (attribute.namespaceUri().isEmpty() && attribute.name() == QLatin1String(name)) {
                    attribute = QXmlStreamAttribute(QString::fromLatin1(name), value);
                    replaced = true;
                }
            }
            if (!replaced)
                attributes.append(QString::fromLatin1(name), value);
        }
        m_writer->writeAttributes(attributes);
    }

    // Our application element of the old list: its count one more, its time
    // now; its contents, if any, as they were.
    void WriteOurApplicationFrom(QXmlStreamReader& reader) {
        // A count of "4" becomes 5; a missing, unreadable or negative one is taken as 0 and
        // becomes 1.
        const int count = std::max(reader.attributes().value("count").toInt(), 0) + 1;
        WriteStartReplacing(reader, {{"modified", m_now}, {"count", QString::number(count)}});
        int depth = 1;
        while (depth > 0 && !reader.atEnd()) {
            reader.readNext();
            if (reader.hasError())
                return;
            if (reader.isStartElement())
                ++depth;
            else if (reader.isEndElement())
                --depth;
            // Our own end tag brings depth to 0 and is skipped here, because it is written after
            // the loop.
            if (depth > 0)
                m_writer->writeCurrentToken(reader);
        }
        m_writer->writeEndElement();
    }

    // Must be called while an applications element is open in the writer; the attributes attach to
    // the empty element just begun.
    void WriteOurApplication(int count) {
        m_writer->writeEmptyElement(kBookmarkNs, "application");
        m_writer->writeAttribute("name", Q(m_app.name));
        m_writer->writeAttribute("exec", Q(m_app.exec));
        m_writer->writeAttribute("modified", m_now);
        m_writer->writeAttribute("count", QString::number(count));
    }

    void WriteOurBookmark() {
        // Keeps CopyDocument from adding the entry a second time.
        m_bFound = true;
        QXmlStreamWriter& w = *m_writer;
        w.writeStartElement("bookmark");
        w.writeAttribute("href", QString::fromLatin1(m_href));
        w.writeAttribute("added", m_now);
        w.writeAttribute("modified", m_now);
        w.writeAttribute("visited", m_now);
        w.writeStartElement("info");
        w.writeStartElement("metadata");
        w.writeAttribute("owner", "http://freedesktop.org");
        w.writeEmptyElement(kMimeNs, "mime-type");
        w.writeAttribute("type", Q(m_file.mimeType));
        w.writeStartElement(kBookmarkNs, "applications");
        WriteOurApplication(1);
        w.writeEndElement();  // applications
        w.writeEndElement();  // metadata
        w.writeEndElement();  // info
        w.writeEndElement();  // bookmark
    }

    RecentlyUsedFile m_file;
    RecentlyUsedApp m_app;
    // Percent-encoded and therefore plain ASCII, which is why it can be compared and written as
    // Latin-1.
    QByteArray m_href;
    QString m_now;
    QXmlStreamWriter* m_writer = nullptr;
    bool m_bSawRoot = false;
    // Set once our bookmark has been updated or written.
    bool m_bFound = false;
};

}  // namespace

// Empty when there is no data home, so callers must check before using it.
CString RecentlyUsedListPath() {
    const CString dataHome = XdgDataHome();
    return dataHome.IsEmpty() ? CString() : dataHome + "/recently-used.xbel";
}

COutcome AddToRecentlyUsed(const CString& listPath, const RecentlyUsedFile& file,
                           const RecentlyUsedApp& app, std::time_t now) {
    if (file.path.IsEmpty() || file.path.GetAt(0) != '/')
        return COutcome::Failure("the file is not named by an absolute path");
    struct stat st {};
    // Checked before reading, so that a pipe or device is never opened and a huge file never
    // loaded. A failed stat goes on to the read.
    if (::stat(listPath.GetString(), &st) == 0 &&
        (!S_ISREG(st.st_mode) || static_cast<size_t>(st.st_size) > kMaxRecentlyUsedBytes))
        return COutcome::Failure("the list is no regular file or is too large; left as it is");
    std::string bytes;
    if (COutcome read = ReadFileIfPresent(listPath, bytes); !read)
        return read;
    // Checked again, as the file may have grown since the stat.
    if (bytes.size() > kMaxRecentlyUsedBytes)
        return COutcome::Failure("the list is too large; left as it is");
    QByteArray merged;
    CListMerge merge(file, app, now);
    if (!merge.Merge(QByteArray::fromStdString(bytes), merged))
        return COutcome::Failure("the list is not a bookmark file that can be read; left as it is");
    return WriteFileAtomically(listPath, std::string_view(merged.constData(),
                                                          static_cast<size_t>(merged.size())));
}
