#pragma once

#include <array>
#include <optional>

namespace kavrel {
class DataSet;
}

/// The costs of bringing imported goods in, and what the goods have cost once they are in.
namespace kavrel::imports {

/// The line columns of the costs that add up to a line's expenses, in the order in which they are entered.
inline constexpr std::array<const char*, 29> costColumns{"GUMRUKVERGISI",
                                                         "VATTOTAL",
                                                         "DAMGAVERGISI",
                                                         "KKDF",
                                                         "BANKAKOMISYON",
                                                         "ANTIDAMPING",
                                                         "OTV",
                                                         "NAVLUN",
                                                         "ORDINO",
                                                         "TAHMILTAHLIYE",
                                                         "GECICIKABUL",
                                                         "LIMANARDIYE",
                                                         "ICNAKLIYE",
                                                         "ANTREPO",
                                                         "ANTREPOICNAKLIYE",
                                                         "DEMURAJ",
                                                         "KIMYAHANE",
                                                         "KAYITBELGESI",
                                                         "ITHALATBEYKOM",
                                                         "AKTARMABEYKOM",
                                                         "AKTARMADAMGA",
                                                         "ANTREPOBEYKOM",
                                                         "ANTREPODAMGA",
                                                         "CEKMAKBUZ",
                                                         "YOLLUK",
                                                         "TSEMAKBUZ",
                                                         "TEMINATCOZUMKOM",
                                                         "IHRBIRFIYATFARKI",
                                                         "DIGER"};

struct LandedCost {
    double withVat = 0, withoutVat = 0;
};

/// In the line's currency: its value and its costs, which are kept in local money, at the line's rate. The VAT is
/// deductible, so the cost without it leaves it out. Nothing without a rate.
std::optional<LandedCost> landedCostOf(double currencyTotal, double costs, double vat, double rate);

/// The file's header keeps the sums of its lines: their costs with and without VAT (KDVLICOST, KDVSIZCOST), TOTAL and
/// CURRTOTAL. The screen sums them as the lines change, and the save of a draft that code wrote, which may bring them
/// empty or otherwise, sums them again.
void sumImportFile(DataSet& header, const DataSet& lines);

} // namespace kavrel::imports
