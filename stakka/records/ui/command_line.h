#pragma once

#include <QStringList>

// Whether the command line asks the program to start as an embedded or automation server,
// which this program is not: it then ends at once, successfully, without a window. The first
// argument is the program itself.
bool AsksForEmbeddedStart(const QStringList& arguments);
