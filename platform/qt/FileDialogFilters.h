#pragma once
// Private: the file dialogs' filter strings ("TIF(*.tif)|*.tif|...|") as
// Qt's name filters.

#include <QStringList>

#include "platform/String.h"

namespace platform_qt {

// One "description (patterns)" per pair: a description that names its
// patterns already ("TIF(*.tif)") names them once, and the patterns, which
// the filter string separates with ";", are separated with blanks.
QStringList NameFilters(const CString& filter);

}  // namespace platform_qt
