#include "core/data/number_series.h"
#include "core/data/queries.h"
#include "core/lookups/special_codes.h"
#include "core/messages/dialogs.h"
#include "core/screens/rights.h"
#include "core/session/session.h"
#include "core/session/system_parameters.h"
#include "core/text/text.h"
#include "forms/lists/list_form.h"
#include "platform/data/database.h"
#include "platform/ui/grid/grid_view.h"
#include "platform/ui/screen.h"

namespace kavrel {
namespace {

const QStringList codeColumns{"GROUPCODE", "SPECCODE1", "SPECCODE2", "SPECCODE3", "SPECCODE4", "SPECCODE5",
                              "SPECCODE6", "SPECCODE7", "SPECCODE8", "SPECCODE9", "SPECCODE10"};

/// Stock cards made and corrected as rows of one grid, numbered and named from their codes when the company wants.
class TfrmStokListeGiris final : public TfrmUpListForm {
    bool PAutoNoName = false;
    QString AutoNoAyrac = ".";
    bool accIdChanged = false;

    void define() override {
        Caption = "Stok Kartları Liste Giriş";
        PAutoNoName = isSwitchOn("YESNO_STOKAUTONONAME");
        if (const QString separator = GetSysParam("AUTOSTOKAYRACI"); !separator.isEmpty())
            AutoNoAyrac = separator;
        master({.table = "VE_STOCK", .key = "STOCKID"});
        std::vector<Column> columns{Column{"STOCKNO", "No"}.required().width(14),
                                    Column{"STOCKNAME", "Ad"}.required().width(30),
                                    Column{"STOCKTYPE", "Tip"}.choice().required(),
                                    Column{"GROUPCODE", "Grup Kodu"},
                                    Column{"SPECCODE1", "Özel Kod 1"},
                                    Column{"SPECCODE2", "Özel Kod 2"}};
        for (int i = 3; i <= 10; ++i)
            columns.push_back(Column{QString("SPECCODE%1").arg(i), QString("Özel Kod %1").arg(i)}.hidden());
        for (const auto& [field, caption] : {std::pair{"STOCKNAME2", "Ad 2"},
                                             {"DESCRIPTION", "Açıklama"},
                                             {"CURRCODE", "Döviz"},
                                             {"UNITID", "Birim"},
                                             {"DEPOTNO", "Depo"},
                                             {"VATSALES", "Satış KDV"},
                                             {"VATPURCHASE", "Alış KDV"},
                                             {"SUPPLIERSTOCKNO", "Tedarikçi Stok No"},
                                             {"ACTNOSUPPLIER", "Tedarikçi"}})
            columns.push_back(Column{field, caption}.hidden());
        // The rest of the stock's columns, for a user who would rather type them in the list too.
        for (const char* field : {"STATUS",
                                  "QUANTITYMIN",
                                  "QUANTITYMAX",
                                  "TAXPRIVATE",
                                  "FOLLOWLOT",
                                  "FOLLOWSERIAL",
                                  "WARRANTY",
                                  "WARRANTYTYPE",
                                  "FORMULAID",
                                  "PROVIDEDURATION",
                                  "PROVIDEDURATIONTYPE",
                                  "PRICELIST",
                                  "ACTNOCUSTOMER",
                                  "CUSTOMERSTOCKNO",
                                  "STOCKSERISTART",
                                  "ACCGROUPCODE",
                                  "POSDEPARTMAN",
                                  "PACKAGEQUANTITY",
                                  "MINORDERQUANTITY",
                                  "ORDERSLEVEL",
                                  "FOLLOWSTOCK",
                                  "STOCKPACKAGEID",
                                  "QTYSELECT",
                                  "MINREQQUANTITY",
                                  "WEBSTOCK",
                                  "SPECIFICGRAVITY",
                                  "POSUNITID",
                                  "ORIGIN",
                                  "LABELNO",
                                  "SEASON",
                                  "BRAND",
                                  "MODEL",
                                  "ADVRATE"})
            columns.push_back(Column{field}.hidden());
        for (const auto& [field, caption] :
             {std::pair{"QENTRY", "Giriş Miktar"}, {"QEXIT", "Çıkış Miktar"}, {"QREM", "Kalan Miktar"}})
            columns.push_back(Column{field, caption}.readOnly());
        for (const char* money : {"DEBIT", "CREDIT", "REMTOTAL", "CURRDEBIT", "CURRCREDIT", "CURRREMTOTAL"})
            columns.push_back(Column{money}.readOnly().hidden());
        list(columns);
        qryMaster["CURRCODE"].Required = true;
        get<Control>("BTNSil").Visible = false;
        dbgSorgulaTv.OnEditing += [this](GridColumn& column, bool& allowed) {
            if (column.FieldName() == "UNITID" && !unitChangeable())
                allowed = false;
        };
        qryMaster["ACTIDSUPPLIER"].OnChange += [this] { accIdChanged = true; };
        qryMaster.AfterPost += [this] { qryMasterAfterPost(); };
    }

    void BTNSilClick() override {}

    /// A stock's unit stays once it has moved.
    bool unitChangeable() const {
        return qryMaster.State() == dsInsert ||
               (qryMaster["QENTRY"].AsFloat() <= 0 && qryMaster["QEXIT"].AsFloat() <= 0);
    }

    void qryMasterAfterInsert() override {
        TfrmUpListForm::qryMasterAfterInsert();
        if (PAutoNoName)
            qryMaster["STOCKNO"] = QString();
        for (const auto& [parameter, column] :
             {std::pair{"STOCKVATRATESALES", "VATSALES"}, {"STOCKVATRATEPURCH", "VATPURCHASE"}}) {
            bool ok = false;
            const double rate = GetSysParam(parameter).toDouble(&ok);
            if (ok)
                qryMaster[column] = rate;
        }
        qryMaster["STOCKTYPE"] = 900;
        qryMaster.markUnchanged();
    }

    void qryMasterBeforePost() override {
        YetkiKontrol(*this, BTNKaydet, true);
        if (!OtomatikNoEkle())
            nameFromCodes();
        if (qryMaster["STOCKNAME"].AsString().trimmed().isEmpty()) {
            qryMaster.Cancel();
            throw Abort();
        }
        if (qryMaster["STOCKNO"].AsString().trimmed().isEmpty())
            qryMaster["STOCKNO"] = KartNoDuzenle("STOCKNO");
        TfrmUpListForm::qryMasterBeforePost();
    }

    /// The number and the name from the codes that are filled, each followed by the separator less its last character.
    bool OtomatikNoEkle() {
        if (!PAutoNoName || !qryMaster["STOCKNO"].AsString().isEmpty())
            return false;
        QString number, name;
        for (const QString& column : codeColumns)
            if (const QString code = qryMaster[column].AsString(); !code.isEmpty()) {
                number += code + AutoNoAyrac;
                name += GetSpecCodeDescription("VE_STOCK", column, code) + AutoNoAyrac;
            }
        if (!number.isEmpty()) {
            qryMaster["STOCKNO"] = number.chopped(1);
            qryMaster["STOCKNAME"] = name.chopped(1);
        }
        return true;
    }

    void nameFromCodes() {
        if (qryMaster["STOCKNAME"].AsString().trimmed().isEmpty()) {
            QStringList parts;
            for (const QString& column : codeColumns)
                if (const QString code = qryMaster[column].AsString(); !code.isEmpty() || column == "GROUPCODE")
                    parts << code;
            QString name = parts.join('-');
            if (name.startsWith('-'))
                name.remove(0, 1);
            qryMaster["STOCKNAME"] = name;
        }
        const QString name = qryMaster["STOCKNAME"].AsString();
        if (name.isEmpty())
            return;
        const Value other =
            db().scalar("SELECT TOP 1 STOCKNO FROM STOCK WHERE COMPANYID = :CI AND STOCKNAME = :NAME AND "
                        "STOCKID <> :ID",
                        session().CompanyId, name, qryMaster["STOCKID"].AsInteger());
        if (!other.isNull() &&
            !MsgSor(Format("Bu Stok Adında Başka Kayıt Var. Eminmisiniz?\r Stok No : %s", {other.toString()})))
            throw Abort();
    }

    /// The stock's prices take its currency.
    void qryMasterAfterPost() {
        accIdChanged = false;
        ExecuteTempSQL("UPDATE STOCKPRICE SET CURRCODE = :CURRCODE WHERE COMPANYID = :CI AND STOCKID = :ID",
                       {qryMaster["CURRCODE"].value(), session().CompanyId, qryMaster["STOCKID"].value()});
    }
};

const RegisterForm<TfrmStokListeGiris> stockListEntry{"TfrmStokListeGiris"};

} // namespace
} // namespace kavrel
