#pragma once
// CImageTable: the one list of open images, each image's full path mapped to
// its window. A path opens once; every iteration runs in key order, the
// byte order of the paths' CP932 text (UTF-8 bytes for a path CP932 cannot
// hold), which is also the order of the panel's image selector.
//
// The table sits below the control panel and the image windows: it reaches
// the panel through IImageTableHost and makes windows through an
// IImageWindowFactory, so that it builds and is tested without either.

#include <map>
#include <string>

#include "platform/String.h"

class CImageRecord;
class IImageTableHost;
class IImageWindow;
class IImageWindowFactory;

class CImageTable {
public:
    // Orders keys by their CP932 bytes; two different paths are never one key.
    struct KeyLess {
        bool operator()(const CString& a, const CString& b) const;
    };
    using Map = std::map<CString, IImageWindow*, KeyLess>;

    // Both must outlive the table.
    CImageTable(IImageTableHost& host, IImageWindowFactory& factory);
    ~CImageTable();
    CImageTable(const CImageTable&) = delete;
    CImageTable& operator=(const CImageTable&) = delete;

    // Creates, loads and shows the image's window; false (after telling the
    // user why) when the path is open already or the image cannot be loaded,
    // and then nothing has changed. Needs the host as main window.
    bool OpenImage(const CString& path, const CString& title, const CString& projectPath);
    // Asks about unsaved distance data, then destroys the window; false when
    // the path is not open or the user cancels.
    bool CloseImage(const CString& path);
    // Destroys every window without a question and empties the table.
    void DestroyAll();
    // Shows every window restored, in key order.
    void ShowAll();

    int GetCount() const { return static_cast<int>(m_map.size()); }
    // The key at index in key order; path unchanged when index is outside.
    void GetPathAt(int index, CString& path) const;
    // The position that path has in key order, or would have if it were a
    // key (so the position a closed image had).
    int IndexOf(const CString& path) const;
    IImageWindow* FindImageWindow(const CString& path) const;
    CImageRecord* GetRecord(const CString& path) const;
    void ActivateImage(const CString& path);
    // The window's Render, then its RedrawLines.
    void RedrawImage(const CString& path);

    // (path, window) pairs in key order.
    Map::const_iterator begin() const { return m_map.begin(); }
    Map::const_iterator end() const { return m_map.end(); }

private:
    bool AskToSave(const CString& path, IImageWindow* pWnd);
    void RemoveEntry(Map::iterator it);

    IImageTableHost& m_host;
    IImageWindowFactory& m_factory;
    Map m_map;
};
