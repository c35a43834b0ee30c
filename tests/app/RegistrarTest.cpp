/*
 * Runs registry scripts against CRegistry and checks which keys and values come out. The registrar
 * tests hand a script text to CRegistrar together with a registry in memory, then compare its
 * Format() text or single values. The module tests go through a file in a temporary folder:
 * SetRegistryFile names it first, then UpdateRegistryFromResource applies a script found by its
 * number, with TRUE to register and FALSE to unregister, and the file is read back. A script or
 * file with an error must leave the registry as it was.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/ComModule.h"
#include "platform/CustomResources.h"
#include "platform/Registrar.h"
#include "platform/Registry.h"
#include "res/RegistryScripts.h"
#include "tests/persist/TempFolder.h"

namespace {

std::string_view Script109() {
    for (const res::RegistryScript& script : res::RegistryScripts())
        if (script.id == 109)
            return script.text;
    // The fatal ASSERT macros return without a value and do not compile in a function that returns
    // one. This only records the failure, and the caller goes on with an empty script.
    ADD_FAILURE() << "no registry script 109";
    return {};
}

// A value's text, or "(none)" when the key or the value is missing.
std::string ValueOf(const CRegistry& registry, const CString& key, const CString& name) {
    CString text;
    // "(none)" keeps a missing value apart from one that is there but empty, which gives "".
    return registry.GetValue(key, name, text) ? text.str() : std::string("(none)");
}

const std::string kGuid = res::kViewerAppId;
// The whole Format() text expected after registering script 109. Parent keys are listed too
// although they hold no value, and a key's unnamed value is written as @.
const std::string kRegistered =
    "; Registry: each key in brackets, then its string values.\n"
    "[HKEY_CLASSES_ROOT]\n"
    "[HKEY_CLASSES_ROOT\\AppID]\n"
    "[HKEY_CLASSES_ROOT\\AppID\\Dovrel.EXE]\n"
    "\"AppID\"=\"" + kGuid + "\"\n"
    "[HKEY_CLASSES_ROOT\\AppID\\" + kGuid + "]\n"
    "@=\"Dovrel\"\n";

TEST(Registrar, TheAppIdIsOneFixedGuidInBraces) {
    // Two braces, 32 digits and 4 hyphens make 38. This is an ASSERT because the indexes below
    // would otherwise run past a shorter text. With the brace at 0 and groups of 8, 4, 4, 4 and 12
    // digits, the hyphens fall at 9, 14, 19 and 24.
    ASSERT_EQ(kGuid.size(), 38u);
    EXPECT_EQ(kGuid.front(), '{');
    EXPECT_EQ(kGuid.back(), '}');
    for (size_t i : {9u, 14u, 19u, 24u})
        EXPECT_EQ(kGuid[i], '-');
}

TEST(Registrar, Script109WritesExactlyTheAppIdKeys) {
    CRegistry registry;
    ASSERT_TRUE(CRegistrar().Register(Script109(), registry));
    // Comparing the full text also catches a key or value too many, which lookups by name would
    // miss.
    EXPECT_EQ(registry.Format(), kRegistered);
    // Registering again changes nothing.
    ASSERT_TRUE(CRegistrar().Register(Script109(), registry));
    EXPECT_EQ(registry.Format(), kRegistered);
}

TEST(Registrar, Script109UnregistersItsKeysAndKeepsAppIdAndOthers) {
    CRegistry registry;
    // A neighbour under the same AppID parent, so that unregistering has something foreign to
    // spare.
    registry.SetValue("HKEY_CLASSES_ROOT\\AppID\\{OTHER}", "", "another program");
    ASSERT_TRUE(CRegistrar().Register(Script109(), registry));
    ASSERT_TRUE(CRegistrar().Unregister(Script109(), registry));
    EXPECT_TRUE(registry.KeyExists("HKEY_CLASSES_ROOT\\AppID"));
    EXPECT_FALSE(registry.KeyExists("HKEY_CLASSES_ROOT\\AppID\\Dovrel.EXE"));
    EXPECT_FALSE(registry.KeyExists("HKEY_CLASSES_ROOT\\AppID\\" + kGuid));
    CString text;
    ASSERT_TRUE(registry.GetValue("HKEY_CLASSES_ROOT\\AppID\\{OTHER}", "", text));
    EXPECT_EQ(text, "another program");
}

TEST(Registrar, UnregisteringKeepsAKeyThatHoldsWhatTheScriptDoesNotName) {
    CRegistry registry;
    ASSERT_TRUE(CRegistrar().Register(Script109(), registry));
    // The script does not name RunAs. Unregistering must take its own AppID value out and still
    // keep the key, while the GUID key, which holds nothing foreign, goes.
    registry.SetValue("HKEY_CLASSES_ROOT\\AppID\\Dovrel.EXE", "RunAs", "Interactive User");
    ASSERT_TRUE(CRegistrar().Unregister(Script109(), registry));
    EXPECT_EQ(ValueOf(registry, "HKEY_CLASSES_ROOT\\AppID\\Dovrel.EXE", "AppID"), "(none)");
    EXPECT_EQ(ValueOf(registry, "HKEY_CLASSES_ROOT\\AppID\\Dovrel.EXE", "RunAs"), "Interactive User");
    EXPECT_FALSE(registry.KeyExists("HKEY_CLASSES_ROOT\\AppID\\" + kGuid));
}

TEST(Registrar, UnregisteringWhatIsNotThereAddsNothing) {
    CRegistry registry;
    ASSERT_TRUE(CRegistrar().Unregister(Script109(), registry));
    // Equal to a fresh registry, so walking the script did not create the parent keys on its way
    // to the missing ones.
    EXPECT_EQ(registry.Format(), CRegistry().Format());
}

TEST(Registrar, ForceRemoveReplacesAKeyAndDeleteOnlyRemovesIt) {
    CRegistry registry;
    // Both keys start with a subkey. ForceRemove must clear the whole branch before it makes the
    // key again, so "old" disappears and only the new values remain; Delete clears its branch and
    // makes nothing.
    registry.SetValue("HKEY_CURRENT_USER\\Fresh\\old", "", "stale");
    registry.SetValue("HKEY_CURRENT_USER\\Gone\\below", "", "x");
    ASSERT_TRUE(CRegistrar().Register(
        "HKCU { ForceRemove Fresh = s 'new' { val V = s '1' } Delete Gone }", registry));
    EXPECT_FALSE(registry.KeyExists("HKEY_CURRENT_USER\\Fresh\\old"));
    EXPECT_FALSE(registry.KeyExists("HKEY_CURRENT_USER\\Gone"));
    EXPECT_EQ(ValueOf(registry, "HKEY_CURRENT_USER\\Fresh", ""), "new");
    EXPECT_EQ(ValueOf(registry, "HKEY_CURRENT_USER\\Fresh", "V"), "1");
}

TEST(Registrar, QuotedNamesMayBeKeywordsAndHoldQuotes) {
    CRegistry registry;
    // In quotes, NoRemove is a key name and val a value name instead of script words. A doubled
    // quote inside a text stands for one, so 'it''s' reads as it's, and s '' stores a value that
    // is present but empty.
    ASSERT_TRUE(CRegistrar().Register(
        "HKLM { 'NoRemove' { val 'val' = s 'it''s' } 'a b' = s '' }", registry));
    EXPECT_EQ(ValueOf(registry, "HKEY_LOCAL_MACHINE\\NoRemove", "val"), "it's");
    EXPECT_EQ(ValueOf(registry, "HKEY_LOCAL_MACHINE\\a b", ""), "");
}

TEST(Registrar, ReplacesVariablesWithoutRegardToCase) {
    CRegistrar registrar;
    registrar.AddReplacement("Module", "/opt/viewer");
    CRegistry registry;
    // The replacement was added as "Module" without percent signs, and %MODULE% still finds it. A
    // doubled percent sign is no variable but one literal sign, so '100%%' gives 100%.
    ASSERT_TRUE(registrar.Register("HKCR { K { val Path = s '%MODULE%' val P = s '100%%' } }",
                                   registry));
    EXPECT_EQ(ValueOf(registry, "HKEY_CLASSES_ROOT\\K", "Path"), "/opt/viewer");
    EXPECT_EQ(ValueOf(registry, "HKEY_CLASSES_ROOT\\K", "P"), "100%");
}

TEST(Registrar, AScriptWithAnErrorChangesNothing) {
    const char* const bad[] = {
        "HKCR { K = s 'x' ",                 // block not closed
        "HKCR K { }",                        // no block after the root
        "NOWHERE { K }",                     // not a root key
        "'HKCR' { K }",                      // a root key is a bare word
        "HKCR { K = d '1' }",                // a type we do not know
        "HKCR { K = s }",                    // no text
        "HKCR { K = 'x' }",                  // no type
        "HKCR { val = s 'x' }",              // no value name
        "HKCR { 'unclosed }",                // quote not closed
        "HKCR { K { val V = s '%NONE%' } }",  // unknown replacement
        "HKCR { K { val V = s '%MODULE } }",  // replacement not closed
        "HKCR { NoRemove }",                 // mark without a key
        "HKCR { 'a\\b' }",                   // a name that holds the separator
        "HKCR { '' }",                       // an empty name
        "HKCR { Good } HKCR { Bad = s }",    // the good part is not applied either
    };
    for (const char* script : bad) {
        CRegistry registry;
        // A key that is there beforehand lets the comparison below tell an untouched registry from
        // an emptied one.
        registry.SetValue("HKCR\\kept", "", "yes");
        const std::string before = registry.Format();
        COutcome outcome = CRegistrar().Register(script, registry);
        EXPECT_FALSE(outcome) << script;
        EXPECT_NE(outcome.Reason().Find("registry script: "), -1) << outcome.Reason().GetString();
        EXPECT_EQ(registry.Format(), before) << script;
    }
}

TEST(ComModule, AppliesAScriptResourceToItsFileWithTheModulePathQuoted) {
    CTempFolder dir;
    RegisterCustomResource("registry", 60001, "HKCR { Test { val Module = s '%Module%' } }");
    const ComObjectMapEntry emptyMap[] = {{}};
    CComModule module;
    ASSERT_EQ(module.Init(emptyMap, AfxGetInstanceHandle(), GetCurrentThreadId()), S_OK);
    module.SetRegistryFile((dir / "registry").c_str());
    // The path holds a blank and single quotes, the character that ends a text in a script. It
    // must come back character for character, neither cut at a quote nor read as more script.
    ASSERT_TRUE(module.UpdateRegistryFromResource(60001, TRUE, "/a b/it's 'here'"));
    CRegistry registry;
    ASSERT_TRUE(registry.Load((dir / "registry").c_str()));
    EXPECT_EQ(ValueOf(registry, "HKEY_CLASSES_ROOT\\Test", "Module"), "/a b/it's 'here'");

    ASSERT_TRUE(module.UpdateRegistryFromResource(60001, FALSE, "/ignored"));
    // The same object is loaded again. Load replaces what it held, or the Test key from the first
    // load would still be found.
    ASSERT_TRUE(registry.Load((dir / "registry").c_str()));
    EXPECT_FALSE(registry.KeyExists("HKEY_CLASSES_ROOT\\Test"));
    EXPECT_TRUE(registry.KeyExists("HKEY_CLASSES_ROOT"));
}

TEST(ComModule, LeavesACorruptRegistryFileAsItIs) {
    CTempFolder dir;
    WriteBytes(dir / "registry", "not a registry\n");
    CComModule module;
    module.SetRegistryFile((dir / "registry").c_str());
    RegisterCustomResource("REGISTRY", 109, Script109());
    COutcome outcome = module.UpdateRegistryFromResource(109, TRUE, "/bin/x");
    EXPECT_FALSE(outcome);
    EXPECT_NE(outcome.Reason().Find("line 1"), -1) << outcome.Reason().GetString();
    EXPECT_EQ(ReadBytes(dir / "registry"), "not a registry\n");
}

TEST(ComModule, AnUnknownScriptFailsAndWritesNothing) {
    CTempFolder dir;
    CComModule module;
    module.SetRegistryFile((dir / "registry").c_str());
    // No test here registers 60999. The update must fail before it writes, so not even an empty
    // registry file appears in the folder.
    EXPECT_FALSE(module.UpdateRegistryFromResource(60999, TRUE, "/bin/x"));
    EXPECT_EQ(dir.EntryCount(), 0u);
}

}  // namespace
