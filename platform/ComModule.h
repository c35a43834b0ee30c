#pragma once
// CComModule: the COM server module of a program. It holds the program's
// object map (the COM classes it serves), registers their class objects while
// it runs, and writes or removes its registry entries from registry scripts,
// the program's resources of type "REGISTRY", in the registry file it is
// given.

#include <string_view>

#include "platform/Com.h"
#include "platform/Outcome.h"
#include "platform/String.h"

// One COM class served by the module. A map ends with an entry whose pclsid
// is nullptr.
struct ComObjectMapEntry {
    const char* pclsid = nullptr;
    HRESULT (*pfnRegisterClassObject)(DWORD dwClsContext, DWORD dwFlags) = nullptr;
    void (*pfnRevokeClassObject)() = nullptr;
};

// The registrar's resource type.
constexpr const char kRegistryResourceType[] = "REGISTRY";

class CComModule {
public:
    HRESULT Init(const ComObjectMapEntry* pObjMap, HINSTANCE hInstance, DWORD dwThreadId);
    void Term();
    bool IsInitialized() const { return m_pObjMap != nullptr; }
    DWORD GetThreadId() const { return m_dwThreadId; }
    HINSTANCE GetModuleInstance() const { return m_hInstance; }

    HRESULT RegisterClassObjects(DWORD dwClsContext, DWORD dwFlags);
    HRESULT RevokeClassObjects();

    // The file that registry scripts write to.
    void SetRegistryFile(const CString& path) { m_strRegistryFile = path; }
    // Applies the script resource nResID to the registry file, with the
    // replacement Module set to modulePath (its single quotes doubled, as the
    // script's quoted texts want them). The file changes only when the whole
    // script applies.
    COutcome UpdateRegistryFromResource(UINT nResID, BOOL bRegister, const CString& modulePath);

    // The map's classes, and with bRegTypeLib the type library. A module
    // carries no type library here: that step gives TYPE_E_CANTLOADLIBRARY.
    HRESULT RegisterServer(BOOL bRegTypeLib);
    HRESULT UnregisterServer(BOOL bUnRegTypeLib);

private:
    const ComObjectMapEntry* m_pObjMap = nullptr;
    HINSTANCE m_hInstance = nullptr;
    DWORD m_dwThreadId = 0;
    CString m_strRegistryFile;
};
