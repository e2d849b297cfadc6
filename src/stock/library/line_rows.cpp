#include "stock/library/line_rows.h"

namespace kavrel {
namespace {

std::vector<FieldDef> withCommonFields(std::vector<FieldDef> fields) {
    fields.insert(fields.end(), {{"COMPANYID", ftInteger},
                                 {"CPERIODID", ftInteger},
                                 {"STOCKID", ftInteger},
                                 {"ACTID", ftInteger},
                                 {"DESCRIPTION", ftString, 50, "Açıklama"},
                                 {"ENTRYEXIT", ftSmallint},
                                 {"ROOT", ftSmallint},
                                 {"ROOTID", ftInteger},
                                 {"ROOTRECEIPTNO", ftString, 20},
                                 {"ROOTRECEIPTITEMNO", ftInteger},
                                 {"INSERTUSERID", ftInteger},
                                 {"INSERTDATE", ftDateTime},
                                 {"EDITUSERID", ftInteger},
                                 {"EDITDATE", ftDateTime},
                                 {"GLBALERTID", ftInteger}});
    return fields;
}

} // namespace

std::vector<FieldDef> lotRowFields() {
    return withCommonFields({{"STOCKLOTSID", ftInteger},
                             {"LOTNO", ftString, 30, "Lot No"},
                             {"OPPLOTNO", ftString, 30, "Karşı Lot No"},
                             {"QUALITYDOCNO", ftString, 20, "Kalite Döküman No"},
                             {"OPPQUALITYDOCNO", ftString, 20, "Karşı Kalite Döküman No"},
                             {"WARRANTYSTART", ftDateTime, 0, "Garanti Başlangıç"},
                             {"WARRANTYEND", ftDateTime, 0, "Garanti Bitiş"},
                             {"LASTUSEDATE", ftDateTime, 0, "Son Kullanma Tarihi"},
                             {"MANUFACTUREDATE", ftDateTime, 0, "Ürt.Tarih"},
                             {"ENTRYDATE", ftDateTime},
                             {"DEPOTID", ftInteger},
                             {"GRADEID", ftInteger},
                             {"QUANTITY", ftFloat, 0, "Miktar"},
                             {"QUANTITY2", ftFloat, 0, "Miktar 2"},
                             {"QUANTITY3", ftFloat, 0, "Miktar 3"},
                             {"QUANTITYENT", ftFloat},
                             {"QUANTITY2ENT", ftFloat},
                             {"QUANTITY3ENT", ftFloat},
                             {"FASON", ftBoolean},
                             {"BATCHNO", ftString, 30, "Ana Parti No"},
                             {"ROOTPORDERSID", ftInteger},
                             {"ROOTPORDERSNO", ftString, 30, "Ürt.Sipariş"},
                             {"PROJECTID", ftInteger},
                             {"PROJECTNO", ftString, 30, "Proje No"}});
}

std::vector<FieldDef> serialRowFields() {
    std::vector<FieldDef> fields{{"STOCKSERIESID", ftInteger, 0, "Seri Ref."},
                                 {"SERIESNO", ftString, 30, "Seri No"},
                                 {"WARRANTYSTART", ftDateTime, 0, "Garanti Başlangıcı"},
                                 {"WARRANTYEND", ftDateTime, 0, "Garanti Bitişi"},
                                 {"STATUS", ftInteger, 0, "Durum"},
                                 {"RESERVBIT1", ftBoolean}};
    for (const QChar number : QString("1234567"))
        fields.push_back({"DESCRIPTION" + QString(number), ftString, 50, "Açıklama " + QString(number)});
    return withCommonFields(fields);
}

const Value& valueIn(const DataSet& data, int row, QAnyStringView fieldName) {
    const Field* field = data.FindField(fieldName);
    return field && row >= 0 ? data.valueAt(row, *field) : Null;
}

std::vector<int> rowsOfLine(const DataSet& rows, int itemNo, StockSide side) {
    std::vector<int> found;
    for (int row = 0; row < rows.rowCount(); ++row) {
        if (valueIn(rows, row, "ROOTRECEIPTITEMNO") == itemNo && valueIn(rows, row, "ENTRYEXIT") == side)
            found.push_back(row);
    }
    return found;
}

double sumOfLine(const DataSet& rows, int itemNo, StockSide side, const QString& fieldName) {
    double sum = 0;
    for (const int row : rowsOfLine(rows, itemNo, side))
        sum += valueIn(rows, row, fieldName).toDouble();
    return sum;
}

void deleteRowsOfLine(DataSet& rows, int itemNo, StockSide side) {
    rows.CheckBrowseMode();
    const std::vector<int> doomed = rowsOfLine(rows, itemNo, side);
    for (auto row = doomed.rbegin(); row != doomed.rend(); ++row) {
        rows.moveTo(*row);
        rows.Delete();
    }
}

} // namespace kavrel
