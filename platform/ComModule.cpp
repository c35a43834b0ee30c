/*
 * Walks the object map that Init stores and Term drops, calling the register or revoke function of
 * each entry that has one. The registry update works apart from the map: it finds a script
 * resource, loads the registry file into memory, applies the script there and saves the result. So
 * the class-object and server calls need Init first, while the update needs SetRegistryFile.
 */
#include "platform/ComModule.h"

#include "platform/CustomResources.h"
#include "platform/Registrar.h"
#include "platform/Registry.h"

HRESULT CComModule::Init(const ComObjectMapEntry* pObjMap, HINSTANCE hInstance, DWORD dwThreadId) {
    if (!pObjMap)
        return E_INVALIDARG;
    // Only the pointer is kept, so the map must stay alive until Term.
    m_pObjMap = pObjMap;
    m_hInstance = hInstance;
    m_dwThreadId = dwThreadId;
    return S_OK;
}

void CComModule::Term() {
    m_pObjMap = nullptr;
    m_hInstance = nullptr;
    m_dwThreadId = 0;
}

HRESULT CComModule::RegisterClassObjects(DWORD dwClsContext, DWORD dwFlags) {
    if (!m_pObjMap)
        return E_UNEXPECTED;
    for (const ComObjectMapEntry* entry = m_pObjMap; entry->pclsid; ++entry) {
        const HRESULT hr = entry->pfnRegisterClassObject
                               ? entry->pfnRegisterClassObject(dwClsContext, dwFlags)
                               : S_OK;
        // Entries before the failing one stay registered; RevokeClassObjects does not track how
        // far this loop came.
        if (FAILED(hr))
            return hr;
    }
    return S_OK;
}

HRESULT CComModule::RevokeClassObjects() {
    if (!m_pObjMap)
        return E_UNEXPECTED;
    for (const ComObjectMapEntry* entry = m_pObjMap; entry->pclsid; ++entry)
        if (entry->pfnRevokeClassObject)
            entry->pfnRevokeClassObject();
    return S_OK;
}

COutcome CComModule::UpdateRegistryFromResource(UINT nResID, BOOL bRegister,
                                                const CString& modulePath) {
    std::string_view script;
    if (!FindCustomResource(kRegistryResourceType, nResID, script))
        return COutcome::Failure(CString::Formatted("no registry script %u", nResID));
    if (m_strRegistryFile.IsEmpty())
        return COutcome::Failure("no registry file: the home folder is unknown");
    CString quotedPath = modulePath;
    // A path such as /opt/it's/app becomes /opt/it''s/app, so that its quote does not end the
    // script's quoted text.
    quotedPath.Replace("'", "''");
    CRegistrar registrar;
    registrar.AddReplacement("Module", quotedPath);
    CRegistry registry;
    COutcome outcome = registry.Load(m_strRegistryFile);
    if (outcome)
        outcome = bRegister ? registrar.Register(script, registry)
                            : registrar.Unregister(script, registry);
    // A failed load or script skips the save, which leaves the file on disk as it was.
    if (outcome)
        outcome = registry.Save(m_strRegistryFile);
    return outcome;
}

HRESULT CComModule::RegisterServer(BOOL bRegTypeLib) {
    if (!m_pObjMap)
        return E_UNEXPECTED;
    return bRegTypeLib ? TYPE_E_CANTLOADLIBRARY : S_OK;
}

HRESULT CComModule::UnregisterServer(BOOL bUnRegTypeLib) {
    if (!m_pObjMap)
        return E_UNEXPECTED;
    return bUnRegTypeLib ? TYPE_E_CANTLOADLIBRARY : S_OK;
}
