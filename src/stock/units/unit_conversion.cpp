#include "stock/units/unit_conversion.h"

#include "core/data/field_copy.h"
#include "core/session/session.h"
#include "platform/data/query.h"

namespace kavrel {
namespace {

/// Set while a conversion writes, so that the change events which it causes do not convert again.
thread_local bool BirimCevrimChange = false;

/// A missing unit has no factors, so it converts everything to 0.
StockUnit unitNumbered(const std::vector<StockUnit>& units, int number) {
    const size_t position = number - 2;
    return position < units.size() ? units[position] : StockUnit{};
}

int unitOfField(const QString& name) { return name.endsWith('2') ? 2 : name.endsWith('3') ? 3 : 1; }

void write(DataSet& line, const QString& stem, const Quantities& quantities, bool withBase = true) {
    const Override converting(BirimCevrimChange, true);
    if (withBase)
        line[stem] = quantities.base;
    line[stem + '2'] = quantities.second;
    line[stem + '3'] = quantities.third;
}

void convertByFactors(DataSet& line, const QString& stem, int typedUnit, const std::vector<StockUnit>& units) {
    const double typed = line[typedUnit == 1 ? stem : stem + QString::number(typedUnit)].AsFloat();
    write(line, stem, convertQuantity(units, typedUnit, typed), typedUnit != 1);
}

/// Each of the second unit holds `factor` of the third on this line.
void convertByLineFactor(DataSet& line, const QString& stem, int typedUnit, const std::vector<StockUnit>& units,
                         double factor) {
    const Override converting(BirimCevrimChange, true);
    const StockUnit third = unitNumbered(units, 3);
    if (typedUnit == 2) {
        const double inThird = factor * line[stem + '2'].AsFloat();
        if (units.front().multiplier > 0)
            line[stem + '3'] = inThird;
        line[stem] = third.toBase(inThird);
    } else if (typedUnit == 3) {
        line[stem] = third.toBase(line[stem + '3'].AsFloat()) / factor;
    }
}

/// None when there is nothing to convert now.
std::vector<StockUnit> unitsToConvertBy(const DataSet& line) {
    return BirimCevrimChange || line["STOCKID"].IsNull() ? std::vector<StockUnit>{}
                                                         : stockUnits(line["STOCKID"].AsInteger());
}

} // namespace

double StockUnit::fromBase(double base) const {
    return divisor > 0 ? static_cast<long double>(base) * multiplier / divisor : 0;
}

double StockUnit::toBase(double quantity) const {
    return multiplier > 0 ? static_cast<long double>(quantity) * divisor / multiplier : 0;
}

std::vector<StockUnit> stockUnits(int stockId) {
    const sql::Result rows = db().select(R"(
        SELECT UNITID, UNITMULT, UNITDIV FROM STOCKUNITS WHERE COMPANYID = :COMPANYID AND STOCKID = :STOCKID ORDER BY ITEMNO)",
                                         session().CompanyId, stockId);
    std::vector<StockUnit> units;
    for (const Values& row : rows.rows)
        units.push_back({row[0].toInt(), row[1].toDouble(), row[2].toDouble()});
    return units;
}

Quantities convertQuantity(const std::vector<StockUnit>& units, int typedUnit, double quantity) {
    const double base = typedUnit == 2 || typedUnit == 3 ? unitNumbered(units, typedUnit).toBase(quantity) : quantity;
    const auto inUnit = [&](int number) {
        // There and back again would leave the typed 10 as 9.999999999999998.
        return number == typedUnit && base != 0 ? quantity : unitNumbered(units, number).fromBase(base);
    };
    return {base, inUnit(2), inUnit(3)};
}

void BirimCevrimleri(DataSet& Dosya, const QString& VFieldName) {
    const int typedUnit = unitOfField(VFieldName);
    const QString stem = typedUnit == 1 ? VFieldName : VFieldName.chopped(1);
    if (!Dosya.has(stem) || !Dosya.has(stem + '2') || !Dosya.has(stem + '3'))
        return;
    const std::vector<StockUnit> units = unitsToConvertBy(Dosya);
    if (units.empty() || (typedUnit == 3 && units.size() < 2))
        return;
    if (const double factor = FieldValueOrDefault(Dosya, "VARUNITVALUE", 0).toDouble(); factor > 0)
        convertByLineFactor(Dosya, stem, typedUnit, units, factor);
    else
        convertByFactors(Dosya, stem, typedUnit, units);
}

void BirimCevrimleri3(DataSet& Dosya, const QString& SendField, int SendNo) {
    if (const std::vector<StockUnit> units = unitsToConvertBy(Dosya); !units.empty())
        convertByFactors(Dosya, SendField, SendNo == 2 || SendNo == 3 ? SendNo : 1, units);
}

void BirimCevrimDosyasiHazirla(DataSet& Dosya, const QString& SendField) {
    write(Dosya, "QUANTITY", convertQuantity(stockUnits(Dosya["STOCKID"].AsInteger()), 1, Dosya[SendField].AsFloat()));
}

void GetStockBirimCevrim(DataSet& Dosya, int VStockID, const QString& VFieldName) {
    if (BirimCevrimChange)
        return;
    const std::vector<StockUnit> units = stockUnits(VStockID);
    const int typedUnit = unitOfField(VFieldName);
    const double typed = Dosya[VFieldName].AsFloat();
    if (typedUnit - 1 <= std::ssize(units))
        write(Dosya, "QUANTITY", convertQuantity(units, typedUnit, typed));
    else
        write(Dosya, "QUANTITY", {0, typedUnit == 2 ? typed : 0, typedUnit == 3 ? typed : 0});
}

void BirimIdSet(DataSet& Dosya) {
    if (!Dosya.editing() || Dosya["STOCKID"].IsNull())
        return;
    const int stockId = Dosya["STOCKID"].AsInteger();
    if (Dosya.has("UNITID"))
        Dosya["UNITID"] = db().scalar("SELECT UNITID FROM STOCK WHERE COMPANYID = :COMPANYID AND STOCKID = :STOCKID",
                                      session().CompanyId, stockId)
                              .toInt();
    const std::vector<StockUnit> units = stockUnits(stockId);
    for (const int number : {2, 3}) {
        if (Field* unit = Dosya.FindField("UNITID" + QString::number(number)))
            *unit = unitNumbered(units, number).unitId;
    }
}

} // namespace kavrel
