#pragma once
// Between the program's codes and those of e-documents. What is not known gives an empty text.

#include <QString>

namespace kavrel {

/// The ISO code of a Turkish country name, spelled exactly.
QString CountryNameToCode(const QString& name);

QString GetUniCodeByCurrCode(const QString& code);
QString GetCurrCodeByUniCode(const QString& code);

/// The company's unit of this code; -1 when it has none.
int GetStockUnitIdByCode(const QString& code);

QString GetEDocumentErrorText(int code);
void ShowEDocumentError(int code);

} // namespace kavrel
