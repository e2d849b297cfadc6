#pragma once

#include <QString>

#include <optional>
#include <vector>

/// The rules of production packages that need no window: their numbers, their content and the quantities that may
/// still be packed for an order line.
namespace kavrel::production {

/// The number after a package number: its trailing digits count on, as A0009, PK19 and P0099 give A0010, PK20 and
/// P0100. The counter is the trailing run of 1 to 9, with a 0 allowed only in the last place; a number that ends in
/// no such digit is returned unchanged, so that all packages of a run share it.
QString nextPackageNo(const QString& number);

/// What a package type says one package holds of a stock and grade.
struct ExpectedContent {
    int stockId = 0, gradeId = 0;
    QString stockNo, gradeName;
    double quantity = 0;
};

/// A line of a package, as the content check sees it.
struct PackedLine {
    int stockId = 0, gradeId = 0;
    double quantity = 0;
};

/// The refusal for the first stock of the package type whose lines do not add up to its quantity; none when all do.
std::optional<QString> contentRefusal(const std::vector<ExpectedContent>& expected,
                                      const std::vector<PackedLine>& lines);

/// The quantity chosen for an order line, held between nothing and what remains of it.
double chosenOrderQuantity(double chosen, double remaining);

/// The chosen quantity after its barcode was read once more: what remains once they agree as whole numbers, else one
/// more.
double scannedOrderQuantity(double chosen, double remaining);

} // namespace kavrel::production
