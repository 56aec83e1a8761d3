#pragma once

#include <QString>

// The search rule of every page: both texts in Unicode form D with the combining marks removed,
// then a case-insensitive substring test. An empty filter matches everything.
bool matchesFilter(const QString &candidate, const QString &filter);

// The text as the filter compares it (form D, marks removed). A caller that tests one filter
// against many candidates folds the filter once and uses matchesFoldedFilter.
QString foldForFilter(const QString &text);
bool matchesFoldedFilter(const QString &candidate, const QString &foldedFilter);
