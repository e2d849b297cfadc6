#pragma once

#include <QDate>
#include <QString>

namespace kavrel {

class TupDataSource;

/// The tabs of the saved queries of one place of the program, over the record of `source` when one is given.
void showDynamicAnalysis(TupDataSource* source, const QString& linkName, const QString& caption,
                         const QDate& endDate = {}, const QDate& startDate = {});

} // namespace kavrel
