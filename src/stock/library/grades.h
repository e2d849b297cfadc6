#pragma once

#include <QString>

/// Grades: the company names them once, and each stock lists those that it comes in.
namespace kavrel {

/// Gives the stock the grade of that name, defining it when the company has none, and answers its id.
/// 0 for an empty name.
int InsertStokGradeId(int StokId, const QString& GradeName);
/// The same, but 0 also for stock 0 and for a name of blanks.
int NitelikEkle(int AStockId, const QString& ANitelikAdi);
/// The name as the company has stored it; empty when it has no such grade.
QString GetGradenameCombo(const QString& GradeName);

} // namespace kavrel
