// The movement rows of a ledger, each with the number and name of its card.
#include "core/messages/translation.h"
#include "core/session/session.h"
#include "forms/base/data_form.h"
#include "platform/data/database.h"
#include "platform/data/query.h"
#include "platform/ui/controls/buttons.h"
#include "platform/ui/edits/edits.h"
#include "platform/ui/layout.h"

namespace kavrel::editions {
namespace {

struct Ledger {
    const char* description;
    const char* table;
    const char* kind;
};
const Ledger ledgers[] = {{"Cari Ekstre", "ACTTRANS", "Cari"},
                          {"Kasa Ekstre", "CASHTRANS", "Kasa"},
                          {"Banka Ekstre", "BANKTRANS", "Banka"},
                          {"Gelir/Gider", "EXPREVTRANS", "Gelir/Gider"}};

class TfrmClassList final : public TfrmupDBForm {
    TupQuery& qryEkstre = add<TupQuery>("qryEkstre");
    TupImageComboBox& cbModul = add<TupImageComboBox>("cbModul");

    void define() override {
        Caption = "Ekstre";
        ChoiceItems modules;
        for (int n = 0; n < int(std::size(ledgers)); ++n)
            modules.push_back({n, ledgers[n].description});
        layout({
            Inline{Choice{cbModul, "Modül", modules}.value(0).onChange([this] { chooseModule(); }).width(20),
                   Stretch{}},
            Grid{qryEkstre,
                 {Column{"TRANSTYPE", "Tip"}, Column{"CARDNO"}.width(14), Column{"CARDNAME"}.width(30),
                  Column{"ROOTRECEIPTNO", "Fiş No"}, Column{"TRANSDATE", "Tarih"},
                  Column{"DEBIT", "Borç", Footer::Sum}.format("#,##0.00"),
                  Column{"CREDIT", "Alacak", Footer::Sum}.format("#,##0.00"), Column{"CURRCODE", "Döviz"},
                  Column{"CURRDEBIT", "Döviz Borç"}.format("#,##0.00"),
                  Column{"CURRCREDIT", "Döviz Alacak"}.format("#,##0.00"), Column{"CURREXC", "Kur"},
                  Column{"DESCRIPTION", "Açıklama"}.width(30), Column{"GROUPCODE", "Grup Kodu"},
                  Column{"SPECCODE1", "Özel 1"}, Column{"SPECCODE2", "Özel 2"}, Column{"EMPLOYEEID", "Personel"}}}
                .named("grdEkstre")
                .readOnly(),
            Buttons{CancelButton{"Kapat"}},
        });
        chooseModule();
    }

    /// The statement of the chosen ledger; the card column follows its table, with the names of its cards.
    void chooseModule() {
        const Ledger& ledger = ledgers[std::clamp(cbModul.EditValue().toInt(), 0, int(std::size(ledgers)) - 1)];
        const QString prefix = QString(ledger.table).chopped(5);
        const QString cardKey = prefix + "ID";
        qryEkstre
            .sql(QString(R"(SELECT T.*, T.%1 CARDID, C.%2NO CARDNO, C.%2NAME CARDNAME FROM %3 T
                LEFT JOIN %2 C ON C.COMPANYID = T.COMPANYID AND C.%1 = T.%1
                WHERE T.COMPANYID = :CI ORDER BY T.TRANSDATE)")
                     .arg(cardKey, prefix, ledger.table))
            .open(session().CompanyId);
        const QString kind = ledger.kind;
        qryEkstre["CARDID"].DisplayLabel = TranslateText(kind + " Ref.", Name, Tag, -1, "CARDID");
        qryEkstre["CARDNO"].DisplayLabel = TranslateText(kind + " No", Name, Tag, -1, "CARDNO");
        qryEkstre["CARDNAME"].DisplayLabel = TranslateText(kind + " Adı", Name, Tag, -1, "CARDNAME");
    }
};

const RegisterForm<TfrmClassList> statementList{"TfrmClassList"};

} // namespace
} // namespace kavrel::editions
