#include "stock/variants/variant_barcodes.h"

#include "core/data/conditions.h"
#include "core/data/standard_columns.h"
#include "core/data/transactions.h"
#include "core/messages/dialogs.h"
#include "core/session/session.h"
#include "forms/base/root_form.h"
#include "platform/data/database.h"
#include "platform/ui/screen.h"
#include "stock/library/barcodes.h"

namespace kavrel {
namespace {

/// The barcode type that its length gives.
int typeOfLength(const QString& barcode) { return barcode.isEmpty() ? 0 : barcodeTypeOf(barcode); }

class TfrmVariantBarcodes final : public TfrmUpForm {
public:
    TupMemoryData& tmpBarcodes = add<TupMemoryData>("tmpBarcodes")
                                     .with({{"STOCKID", ftInteger},
                                            {"STOCKNO", ftWideString, 30, "Stok No"},
                                            {"STOCKNAME", ftWideString, 100, "Stok Adı"},
                                            {"BARCODE", ftWideString, 16, "Barkod"},
                                            {"BARCODETYPE", ftInteger, 0, "Barkod Tipi"},
                                            {"UNITID", ftInteger},
                                            {"DESCRIPTION", ftWideString, 100, "Açıklama"},
                                            {"OLDBARCODE", ftWideString, 20}});

private:
    void define() override {
        Caption = "Stok Barkodlarını Güncelleme";
        Width = 80; // about 650 by 450 pixels
        Height = 25;
        for (const char* name : {"STOCKNO", "STOCKNAME"})
            tmpBarcodes[name].ReadOnly = true;
        tmpBarcodes["STOCKNAME"].Required = true;
        tmpBarcodes.BeforePost += [this](DataSet&) { checkRow(); };
        layout({
            Grid{tmpBarcodes,
                 {Column{"STOCKNO"}.width(14), Column{"STOCKNAME"}.width(24), Column{"BARCODE"}.width(16),
                  Column{"BARCODETYPE"}.choice({{0, ""}, {1, "EAN-8"}, {2, "EAN-13"}, {5, "Diğer"}}).readOnly()}}
                .fixedRows()
                .named("grdBarcodes"),
            Buttons{OkButton{[this] { tmpBarcodes.CheckBrowseMode(); }}.icon("select"), CancelButton{}.icon("close")},
        });
    }

    /// The type follows the length, and a barcode stands once in the grid.
    void checkRow() {
        const QString barcode = tmpBarcodes["BARCODE"].AsString().trimmed();
        tmpBarcodes["BARCODETYPE"] = typeOfLength(barcode);
        if (barcode.isEmpty())
            return;
        for (int row = 0; row < tmpBarcodes.rowCount(); ++row)
            if (row != tmpBarcodes.currentRow() &&
                tmpBarcodes.valueAt(row, tmpBarcodes["BARCODE"]).toString().trimmed() == barcode)
                MessageAbort("Bu barkod listede zaten var: " + barcode);
    }
};

void fill(DataSet& rows, int parentStockId) {
    rows.Open();
    const auto found = db().select(R"(
        SELECT S.STOCKID, S.STOCKNO, S.STOCKNAME, B.BARCODE, ISNULL(B.BARCODETYPE, 0), ISNULL(B.UNITID, 0),
               ISNULL(B.DESCRIPTION, '')
          FROM STOCK S
          LEFT JOIN STOCKBARCODES B ON B.COMPANYID = S.COMPANYID AND B.STOCKID = S.STOCKID
         WHERE S.COMPANYID = :COMPANYID AND S.MATRIXSTOCKID = :PARENT
         ORDER BY S.STOCKNO, B.ITEMNO)",
                                   session().CompanyId, parentStockId);
    for (const Values& row : found.rows)
        rows.append({{"STOCKID", row[0]},
                     {"STOCKNO", row[1]},
                     {"STOCKNAME", row[2]},
                     {"BARCODE", row[3].isNull() ? Value("") : row[3]},
                     {"BARCODETYPE", row[4]},
                     {"UNITID", row[5]},
                     {"DESCRIPTION", row[6]},
                     {"OLDBARCODE", row[3].isNull() ? Value("") : row[3]}});
    rows.First();
}

/// A row keeps its barcode row up to date by the barcode it was read with; one without it adds a row. Rows left
/// empty add nothing.
void store(const DataSet& rows) {
    inTransaction([&] {
        for (int row = 0; row < rows.rowCount(); ++row) {
            const auto at = [&](const char* name) { return rows.valueAt(row, rows[name]); };
            const QString barcode = at("BARCODE").toString().trimmed();
            const QString old = at("OLDBARCODE").toString().trimmed();
            if (barcode.isEmpty())
                continue;
            if (!old.isEmpty()) {
                db().execute("UPDATE STOCKBARCODES SET BARCODE = :BARCODE, BARCODETYPE = :TYPE, UNITID = :UNITID, "
                             "DESCRIPTION = :DESCRIPTION, EDITUSERID = :USERID, EDITDATE = GETDATE() "
                             "WHERE COMPANYID = :COMPANYID AND STOCKID = :STOCKID AND BARCODE = :OLD",
                             barcode, typeOfLength(barcode), at("UNITID"), at("DESCRIPTION"), session().UserId,
                             session().CompanyId, at("STOCKID"), old);
                continue;
            }
            const int itemNo = db().scalar("SELECT ISNULL(MAX(ITEMNO), 0) + 1 FROM STOCKBARCODES WHERE COMPANYID = "
                                           ":COMPANYID AND STOCKID = :STOCKID",
                                           session().CompanyId, at("STOCKID"))
                                   .toInt();
            db().execute("INSERT INTO STOCKBARCODES (COMPANYID, BARCODE, BARCODETYPE, STOCKID, UNITID, ITEMNO, "
                         "INSERTUSERID, INSERTDATE) VALUES (:COMPANYID, :BARCODE, :TYPE, :STOCKID, :UNITID, :ITEMNO, "
                         ":USERID, GETDATE())",
                         session().CompanyId, barcode, typeOfLength(barcode), at("STOCKID"), at("UNITID"), itemNo,
                         session().UserId);
        }
    });
}

} // namespace

void editVariantBarcodes(int parentStockId, Form* caller) {
    const auto window = makeForm<TfrmVariantBarcodes>(caller);
    fill(window->tmpBarcodes, parentStockId);
    if (window->tmpBarcodes.IsEmpty()) {
        MsgUyar("Herhangi bir kayıt bulunamadı.");
        return;
    }
    if (window->ShowModal() != mrOk)
        return;
    try {
        store(window->tmpBarcodes);
    } catch (const Error& error) {
        MsgUyar("İşlem Sırasında Hata oluştu. Tekrar deneyiniz. \r\nHata : \r\n" + error.message());
    }
}

} // namespace kavrel
