#pragma once

#include <QDate>
#include <QString>
#include <functional>
#include <vector>

/// The counterparties of Form Ba (purchases) and Form Bs (sales): what a month's documents sum to per counterparty.
namespace kavrel {

/// A purchase or sales document of the month, with what its current account says of the counterparty.
struct BabsDocument {
    QString side; ///< "BA" or "BS"
    QDate date;
    QString documentNo;
    double amount = 0, vat = 0, withholding = 0, stoppage = 0;
    QString country;     ///< as the account has it
    QString countryCode; ///< of the Form Ba/Bs list; empty when the country has none
    QString taxOffice, number, idNumber, currency;
    QString accountName; ///< the name of a foreign counterparty
};

/// One line of the form.
struct BabsLine {
    QString side;
    int group = 0;  ///< 0 when the month total reaches the threshold, else 1
    int serial = 0; ///< within side and group, from 1
    QString countryCode, country, name, taxOffice, number, idNumber;
    int paperCount = 0, eCount = 0, allCount = 0;
    double paperAmount = 0, eAmount = 0; ///< whole liras
};

/// A document number of three letters or digits and thirteen digits: that of an e-document.
bool isEDocumentNumber(const QString& number);

/// The lines of a month, ordered by side, group and name. A domestic counterparty is named by `nameOf` its number;
/// a foreign one is listed under the revenue administration's number of its side.
std::vector<BabsLine> babsLines(const std::vector<BabsDocument>& documents, int year, int month, double threshold,
                                const std::function<QString(const QString& number)>& nameOf);

} // namespace kavrel
