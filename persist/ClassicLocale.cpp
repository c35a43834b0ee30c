/*
 * Switches the calling thread to a shared C locale; the destructor, on that same thread, restores
 * the previous one.
 */
#include "persist/ClassicLocale.h"

#include <locale.h>

namespace {

locale_t ClassicLocale() {
    static const locale_t classic = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(0));
    return classic;
}

}  // namespace

CClassicLocale::CClassicLocale() : m_previous(uselocale(ClassicLocale())) {}

CClassicLocale::~CClassicLocale() {
    uselocale(static_cast<locale_t>(m_previous));
}
