// Prices agreed with a supplier and discounts agreed with a customer, for a validity period. The price finding reads
// the lines themselves, so each line carries its header's account, status and validity.

#include "core/lookups/lookup_fields.h"
#include "forms/slips/slip_form.h"

namespace kavrel {
namespace {

/// The header's account, status and validity, copied into every line that is written.
void copyHeaderIntoLine(DataSet& header, DataSet& line) {
    for (const char* column : {"ACTID", "STATUS", "BEGINDATE", "FINISHDATE"})
        line[column] = header[column].value();
}

class AccountList : public TfrmupFisForm {
protected:
    void defineList(const QString& caption, const QString& table, const QString& key, bool withTimes) {
        Caption = caption;
        master({.table = "VE_" + table, .key = key, .lines = "VE_" + table + "ITEM"});
        declareLookup(tmpDetail, "STOCKID", {"STOCKNO", "STOCKNAME"});
        list({Column{"ACTNO", "Cari No"},
              Column{"ACTNAME", "Cari Adı"}.width(28),
              {"TRANSDATE", "Tarih"},
              {"BEGINDATE", "Baş.Tarihi"},
              {"FINISHDATE", "Bit.Tarihi"},
              Column{"DESCRIPTION", "Açıklama"}.width(24),
              Column{"STATUS", "Durum"}.choice()});
        const EditKind validity = withTimes ? EditKind::DateTime : EditKind::Date;
        group("Cari", Lookup{"ACTNO", "Cari No"}.required(), Lookup{"ACTNAME", "Cari Adı"},
              Edit{"DESCRIPTION", "Açıklama"});
        group("Geçerlilik", DateEdit{"TRANSDATE", "Tarih"}, DateEdit{"BEGINDATE", "Baş.Tarihi"}.kind(validity),
              DateEdit{"FINISHDATE", "Bit.Tarihi"}.kind(validity), Choice{"STATUS", "Durum"});
        group("Kodlar", Choice{"GROUPCODE", "Grup Kodu"}, Choice{"SPECCODE1", "Özel 1"}, Choice{"SPECCODE2", "Özel 2"});
    }

    /// As it is written, so that a line entered before the header changed takes the header as saved.
    void qryDetailBeforePost() override {
        TfrmupFisForm::qryDetailBeforePost();
        copyHeaderIntoLine(qryMaster, qryDetail);
    }
};

/// A supplier's prices per stock, each in its own currency.
class TfrmActStockPrice final : public AccountList {
    void define() override {
        defineList("Tedarikçi Fiyat Listesi", "ACTSTOCKPRICE", "ACTSTOCKPRICEID", true);
        group("Cari", Choice{"SUBEID", "Şube"});
        lines({Column{"ITEMNO", "Sıra No"}.readOnly().width(9),
               Column{"STOCKNO", "Stok No"}.lookup().required().width(14),
               Column{"STOCKNAME", "Stok Adı"}.lookup().width(28), Column{"GROUPCODE", "Grup Kodu"},
               Column{"CURRCODE", "Döviz"}.choice().width(8), Column{"CURRPRICE", "Döviz Fiyat"}.width(12),
               Column{"DESCRIPTION", "Açıklama"}.width(24)});
    }
};

/// A customer's three cascaded discounts per stock.
class TfrmActStockDisCount final : public AccountList {
    void define() override {
        defineList("Müşteri İndirim Listesi", "ACTSTOCKDISCOUNT", "ACTSTOCKDISCOUNTID", false);
        lines({Column{"ITEMNO", "Sıra No"}.readOnly().width(9),
               Column{"STOCKNO", "Stok No"}.lookup().required().width(14),
               Column{"STOCKNAME", "Stok Adı"}.lookup().width(28), Column{"GROUPCODE", "Grup Kodu"},
               Column{"DISCOUNT1", "İsk 1%"}.width(8), Column{"DISCOUNT2", "İsk 2%"}.width(8),
               Column{"DISCOUNT3", "İsk 3%"}.width(8), Column{"DESCRIPTION", "Açıklama"}.width(24)});
    }
};

const RegisterForm<TfrmActStockPrice> supplierPrices{"TfrmActStockPrice"};
const RegisterForm<TfrmActStockDisCount> customerDiscounts{"TfrmActStockDisCount"};

} // namespace
} // namespace kavrel
