#include "core/data/conditions.h"
#include "core/data/queries.h"
#include "core/documents/document_kinds.h"
#include "core/documents/root_record.h"
#include "core/messages/dialogs.h"
#include "core/session/clock.h"
#include "core/session/session.h"
#include "documents/saving/document_save.h"
#include "documents/saving/document_withdraw.h"
#include "documents/slips/drafted_slip.h"
#include "documents/slips/voucher_writing.h"
#include "finance/assets/depreciation_rules.h"
#include "forms/slips/slip_form.h"
#include "posting/vouchers/document_vouchers.h"

namespace kavrel {
namespace {

/// The last day of a quarter, as the document shows it: "31.03." and the year.
QString quarterEnd(int quarter, int year) {
    static const QStringList ends{"31.03.", "30.06.", "30.09.", "31.12."};
    return (quarter >= 1 && quarter <= 4 ? ends[quarter - 1] : QString()) + QString::number(year);
}

/// A quarter's depreciation of all assets in use: one line an asset, from their plans, and its voucher.
class TfrmDemDonem final : public DraftedSlip {
public:
    TRootRecord Root;

private:
    int draftKind() const override { return kind::Depreciation; }

    TupFlatButton& btnHazirla = add<TupFlatButton>("btnHazirla");

    void define() override {
        Caption = "Demirbaş Dönemsel İşlemler";
        master({.table = "FIXTURERECEIPT", .key = "RECEIPTID", .lines = "VE_FIXTURERECEIPTITEM"});
        qryMaster.calculated("DONEMTARIH", ftWideString, 12);
        ChoiceItems years, quarters;
        const int thisYear = ServerDate().year();
        for (int year = thisYear - 25; year <= thisYear + 25; ++year)
            years.push_back({QString::number(year), QString::number(year)});
        for (int quarter = 1; quarter <= 4; ++quarter)
            quarters.push_back({QString::number(quarter), QString::number(quarter)});
        group("Fiş Bilgileri", Edit{"RECEIPTNO", "Fiş No"}.readOnly(),
              Choice{"FIXYEAR", "Hesap Yılı"}.items(years).required().named("cmbYil"),
              Choice{"FIXPERIOD", "Hesap Dönemi"}.items(quarters).required().named("cmbDonem"),
              Edit{"DONEMTARIH", "Dönem Tarih"}.readOnly());
        group("Diğer Bilgiler", DateEdit{"TRANSDATE", "Tarih"}.readOnly(), Edit{"DESCRIPTION", "Açıklama"},
              Check{"ACCCHECK", "Muh.Kayıt"}.readOnly());
        list({{"RECEIPTNO", "Fiş No"},
              {"FIXYEAR", "Hesap Yılı"},
              {"FIXPERIOD", "Hesap Dönemi"},
              {"TRANSDATE", "Tarih"},
              {"DESCRIPTION", "Açıklama"},
              {"ACCCHECK", "Muh.Kayıt"}});
        lines({Column{"FIXTURENO", "Demirbaş No"}.readOnly().width(16),
               Column{"FIXTURENAME", "Demirbaş Adı"}.readOnly().width(36),
               Column{"TOTAL", "Düşülen Amortisman", Footer::Sum}.readOnly().format("#,##0.00"),
               Column{"CUMULATIVE", "Birikmiş Amortisman", Footer::Sum}.readOnly().format("#,##0.00"),
               Column{"NETTOTAL", "Net Defter", Footer::Sum}.readOnly().format("#,##0.00"),
               Column{"DESCRIPTION", "Açıklama"}.width(30)});
        toolbar(Button{btnHazirla, "Hazırla", [this] { btnHazirlaClick(); }}.icon("calculator"));
        btnMuhKayitAt.Caption = "Muhasebe Fişi Oluştur";
        btnMuhKayitSil.Caption = "Muhasebe Fişi Sil";
        btnMuhFisBul.Caption = "Muhasebe Fişi";
        btnMuhKayitAt.OnClick += [this] { btnMuhKayitAtClick(); };
        btnMuhKayitSil.OnClick += [this] { btnMuhKayitSilClick(); };
        btnMuhFisBul.OnClick += [this] { btnMuhFisBulClick(); };
    }

    void qryMasterCalcFields(DataSet& data) override {
        DraftedSlip::qryMasterCalcFields(data);
        if (data.has("DONEMTARIH"))
            data["DONEMTARIH"] = data["FIXPERIOD"].IsNull()
                                     ? QString()
                                     : quarterEnd(data["FIXPERIOD"].AsInteger(), data["FIXYEAR"].AsInteger());
    }

    void selectorsEnabled(bool enabled) {
        get<Control>("cmbYil").Enabled = enabled;
        get<Control>("cmbDonem").Enabled = enabled;
    }

    void BTNYeniClick() override {
        DraftedSlip::BTNYeniClick();
        selectorsEnabled(true);
    }

    void BTNDuzeltClick() override {
        DraftedSlip::BTNDuzeltClick();
        selectorsEnabled(false);
    }

    void qryMasterAfterInsert() override {
        DraftedSlip::qryMasterAfterInsert();
        qryMaster["FIXYEAR"] = ServerDate().year();
        qryMaster["FIXPERIOD"] = quarterOfMonth(ServerDate().month());
        qryMaster["ACCCHECK"] = false;
    }

    static int quarterOfMonth(int month) { return (month - 1) / 3 + 1; }

    // Preparing

    void btnHazirlaClick() {
        if (!qryMaster.editing())
            return;
        const int year = qryMaster["FIXYEAR"].AsInteger(), quarter = qryMaster["FIXPERIOD"].AsInteger();
        const TupQuery plan(R"(
            SELECT C.FIXTUREID, F.FIXTURENO, F.FIXTURENAME, C.CALCVALUE, F.STATUS, F.ACCID2 AS ACCIDEXP, F.ACCID AS ACCIDINC,
                   (SELECT ISNULL(SUM(E.CALCVALUE), 0) FROM FIXTURECALC E WHERE E.COMPANYID = C.COMPANYID
                        AND E.FIXTUREID = C.FIXTUREID AND E.ITEMNO < C.ITEMNO) AS CUMULATIVE,
                   (SELECT ISNULL(SUM(L.CALCVALUE), 0) FROM FIXTURECALC L WHERE L.COMPANYID = C.COMPANYID
                        AND L.FIXTUREID = C.FIXTUREID AND L.ITEMNO > C.ITEMNO) AS NETTOTAL
            FROM FIXTURECALC C JOIN FIXTURE F ON F.COMPANYID = C.COMPANYID AND F.FIXTUREID = C.FIXTUREID
            WHERE C.COMPANYID = :CI AND C.YEAR = :YEAR AND C.PERIOD = :PERIOD
            ORDER BY F.FIXTURENO)",
                            session().CompanyId, year, quarter);
        if (plan.IsEmpty())
            MessageAbort("Seçili Yıl ve döneme ait Demirbaş amortisman hesapları bulunamadı!");

        if ((qryMaster.State() == dsInsert)) {
            qryMaster["RECEIPTNO"] = QString("D %1-%2").arg(year).arg(quarter);
            qryMaster["ACCCHECK"] = false;
        }
        const QDate today = QDate::currentDate();
        qryMaster["TRANSDATE"] = today;
        qryMaster["CURRDATE"] = today;
        qryMaster["CURRCODE"] = session().SystemDoviz;
        qryMaster["CURREXC"] = 1;

        while (!tmpDetail.IsEmpty()) {
            tmpDetail.First();
            tmpDetail.Delete();
        }
        for (DataRow row : plan.rows()) {
            if (row["STATUS"].AsInteger() != StatusOpen)
                continue;
            tmpDetail.Append();
            tmpDetail["FIXTUREID"] = row["FIXTUREID"].value();
            tmpDetail["FIXTURENO"] = row["FIXTURENO"].value();
            tmpDetail["FIXTURENAME"] = row["FIXTURENAME"].value();
            tmpDetail["TOTAL"] = row["CALCVALUE"].value();
            tmpDetail["CUMULATIVE"] = row["CUMULATIVE"].value();
            tmpDetail["NETTOTAL"] = row["NETTOTAL"].value();
            tmpDetail["ACCIDEXP"] = row["ACCIDEXP"].value();
            tmpDetail["ACCIDINC"] = row["ACCIDINC"].value();
            tmpDetail.Post();
        }
        tmpDetail.First();
    }

    // Saving

    void prepareSave() override {
        if ((qryMaster.State() == dsInsert) &&
            TableHasRecord("FIXTURERECEIPT", CompanyCond() + " AND FIXPERIOD = :PERIOD AND FIXYEAR = :YEAR",
                           {qryMaster["FIXPERIOD"].value(), qryMaster["FIXYEAR"].value()}))
            MessageAbort(QuarterDepreciated);
        DraftedSlip::prepareSave();
    }

    // In the delete's transaction, once the user has confirmed it: the document goes by the withdraw of documents.
    void deleteRecord() override {
        try {
            withdrawDocument({.kind = kind::Depreciation,
                              .id = masterKey().AsInteger(),
                              .table = "FIXTURERECEIPT",
                              .formCode = Tag,
                              .deleteProcedure = deleteProcedure()});
        } catch (const SaveRefused& refusal) {
            throw Error(refusal.message());
        }
        recordWithdrawn();
    }

    // The cards follow the save and the delete by the depreciation's rules.
    void afterSave() override {
        DraftedSlip::afterSave();
        qryMasterListReOpen(masterKey().value());
    }

    // The voucher

    void fillRootRecord() {
        Root = {};
        Root.Root = kind::Depreciation;
        Root.BaslikCard = "ACC";
        Root.DetayCard = "ACC";
        Root.RootId = qryMaster["RECEIPTID"].AsInteger();
        Root.RootNo = qryMaster["RECEIPTNO"].AsString();
        Root.TransDate = qryMaster["TRANSDATE"].AsDateTime();
        Root.TableMaster = &qryMaster;
        Root.TableDetail = &tmpDetail;
        Root.SystemCurrCode = session().SystemDoviz;
    }

    void btnMuhKayitAtClick() {
        writeVoucherByButton(
            *this, [this] { fillRootRecord(); }, [this] { FisParaMuhasebe(Root, TopluIslem); });
    }
    void btnMuhKayitSilClick() {
        takeVoucherBackByButton(*this, Root, [this] { fillRootRecord(); });
    }
    void btnMuhFisBulClick() {
        showVoucherByButton(*this, Root, [this] { fillRootRecord(); });
    }
};

const RegisterForm<TfrmDemDonem> periodicDepreciation{"TfrmDemDonem"};

} // namespace
} // namespace kavrel
