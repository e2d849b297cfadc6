// The service desk's dispatch: a service given to a customer, a product sent to its warranty supplier, or one taken
// back from there. Each line keeps a link to the fault or warranty record that it came from, and the save moves that
// record on.
#include "core/data/conditions.h"
#include "core/data/keys.h"
#include "core/lookups/lookup_fields.h"
#include "core/messages/dialogs.h"
#include "core/screens/dispatcher.h"
#include "core/screens/screen_roles.h"
#include "core/session/session.h"
#include "crm/service/warranty_picker.h"
#include "documents/items/item_document.h"
#include "documents/links/line_links.h"
#include "documents/links/source_links.h"
#include "documents/saving/document_draft.h"
#include "forms/selections/tick_list_form.h"
#include "platform/data/database.h"
#include "platform/data/query.h"
#include "platform/ui/screen.h"

#include <QScopeGuard>

namespace kavrel {
namespace {

constexpr int ServiceCode = ServiceDeskCode, SendCode = 7527, ReturnCode = 7528;
constexpr int FaultRoot = 7525, WarrantyRoot = 7526;
constexpr int FaultPickerCode = 900033, WarrantyPickerCode = 900034;
constexpr int SalesDispatch = 102, PurchaseDispatch = 202;
/// `DORVSERVICE.STATUS` of a fault that waits, though it went out on a slip.
constexpr int FaultPending = 4;

constexpr auto servicePage = "Servis Bilgileri";

QString linksOf(int root, const QString& kind) {
    return QString("SELECT * FROM ROOTTRANS WHERE COMPANYID = :COMPANYID AND ROOT = %1 AND TROOT = %2"
                   " AND TROOTID = :RECEIPTID")
        .arg(root)
        .arg(kind);
}

void setWarrantyState(const DataSet& link, int state) {
    db().execute("UPDATE DORVGUARANT SET STATE = :STATE WHERE " + CompanyCond() + " AND DORVGUARANTID = :ID", state,
                 link["ROOTID"].AsInteger());
}

class TfrmDorvServisIslem final : public TfrmFISPARAMIKTARCLASS {
public:
    TupMemoryData& tmpArizaTrans =
        withRole(DataRole::SourceLinks, detail("ArizaTrans", linksOf(FaultRoot, ":TRANSTYPE")));
    TupQuery& qryArizaTrans = stored(tmpArizaTrans);
    TupMemoryData& tmpGarantiGiden = detail("GarantiGiden", linksOf(WarrantyRoot, QString::number(SalesDispatch)));
    TupQuery& qryGarantiGiden = stored(tmpGarantiGiden);
    TupMemoryData& tmpGarantiGelen = detail("GarantiGelen", linksOf(WarrantyRoot, QString::number(PurchaseDispatch)));
    TupQuery& qryGarantiGelen = stored(tmpGarantiGelen);
    TupMemoryData& tmpService = detail("Service", R"(
        SELECT * FROM VE_INVOICESERVICE WHERE COMPANYID = :COMPANYID AND RECEIPTID = :RECEIPTID)");
    TupQuery& qryService = stored(tmpService);
    TupTextEdit& edtStockNo = add<TupTextEdit>("edtSTOCKNO");
    TupTextEdit& edtStockName = add<TupTextEdit>("edtSTOCKNAME");
    TupDateEdit& edtMadeOn = add<TupDateEdit>("edtURETIMTARIH");
    TupDateEdit& edtWarrantyStart = add<TupDateEdit>("edtWARRANTYSTART");
    TupDateEdit& edtWarrantyEnd = add<TupDateEdit>("edtWARRANTYEND");
    TupFlatButton& btnGarantiGuncelle = add<TupFlatButton>("btnGarantiGuncelle");
    TupQuery& qryAgreement = ownQuery("qryAgreement", R"(
        SELECT MIN(STARTDATE) STARTDATE, MAX(STOPDATE) STOPDATE FROM DORVACTCONT WHERE ACTID = :ACTID)");

    /// Fills a warranty link set from the picker: the send links with records in state 1, the return links in 2.
    void IslemSecim(TupMemoryData& links, int state) {
        takeOver(links, WarrantyRoot, "TfrmGarantiSelect", WarrantyPickerCode, state);
    }
    void miArizaSecimClick() { takeOver(tmpArizaTrans, FaultRoot, "TfrmRootSelect", FaultPickerCode, 0); }

private:
    void define() override {
        MasterWhere = "TRANSCODE = '" + QString::number(Tag) + "'";
        TfrmFISPARAMIKTARCLASS::define();
        lines({Column{"WIDTH", "Arıza Beklemede"}.kind(EditKind::Check).hidden(false)});
        servicePage_ = &page(
            servicePage,
            Columns{Fields{Inline{DateEdit{"STARTTIME", "Başlangıç Saati"}.kind(EditKind::Time),
                                  DateEdit{"FINISHTIME", "Bitiş Saati"}.kind(EditKind::Time)},
                           Inline{Number{"HOUR", "Saat"}.readOnly(), Number{"MIN", "Dakika"}.readOnly()},
                           Number{"OTHERWORKTIME", "Diğer Süreler"}, Lookup{"SERVICEWHERE", "Servisin Şekli"},
                           Edit{"CONTACT", "Servis Alan"}, Lookup{"CONTACTDEPART", "Departman"},
                           Edit{"DESCRIPTION", "Açıklama"}, Edit{"FORMNO", "Servis Form No"}},
                    Fields{Group{" Persenol Bilgileri ",
                                 Fields{Inline{Choice{"EMPLOYEEID1", "1"}, Choice{"EMPLOYEEID2", "2"}},
                                        Inline{Choice{"EMPLOYEEID3", "3"}, Choice{"EMPLOYEEID4", "4"}}}},
                           Edit{"STOCKSERIESNO", "Seri No"},
                           Inline{Edit{edtStockNo, "Stok Adı"}.readOnly().width(14), Edit{edtStockName}.readOnly()},
                           Inline{DateEdit{edtMadeOn, "Üretim Tarihi"}.readOnly(),
                                  DateEdit{edtWarrantyStart, "Garanti"}, DateEdit{edtWarrantyEnd},
                                  Button{btnGarantiGuncelle, "Garanti Başlangıcı \nGüncelle",
                                         [this] { btnGarantiGuncelleClick(); }}},
                           Memo{"SERVICESUBJECT", " Yapılanlar "}}}
                .on(tmpService),
            Columns{Fields{Edit{"SPECCODE1", "Özel 1"}, Edit{"SPECCODE2", "Özel 2"},
                           // A customer without an account brings its faults as a CRM contact.
                           Lookup{"CRMCONTACTSFULLNAME", "CRM Müşterisi"}},
                    Group{"Bakım anlaşması tarihleri",
                          Inline{DateEdit{"STARTDATE", ""}.readOnly(), DateEdit{"STOPDATE", ""}.readOnly()}}
                        .on(qryAgreement)});
        miIslemler.item("miArizaSecim", "Arıza Seçimi", [this] { miArizaSecimClick(); });
        miIslemler.item("miGarantiGidecek", "Garantiye Gidecek Ürünler",
                        [this] { IslemSecim(tmpGarantiGiden, WarrantyAtTheCompany); });
        miIslemler.item("miGarantiGitmis", "Garantiye Gitmiş Ürünler",
                        [this] { IslemSecim(tmpGarantiGelen, WarrantyAtTheSupplier); });
        declareLookup(qryMaster, "CRMCONTACTSID", {"CRMCONTACTSFULLNAME"});
        wireLinks();
        wireService();
    }

    void FormCreate() override {
        TfrmFISPARAMIKTARCLASS::FormCreate();
        const bool service = Tag == ServiceCode;
        servicePage_->Visible = service;
        // A service given is a line of text and price; the goods of a warranty keep their stock card.
        if (service)
            lineCard().Required = false;
        Caption = service ? "Dorv Servis İşlemleri" : Tag == SendCode ? "Garantiye Giden" : "Garantiden Gelen";
    }

    void wireLinks() {
        for (TupQuery* links : {&qryArizaTrans, &qryGarantiGiden, &qryGarantiGelen})
            links->BeforePost += [this, links] {
                (*links)["TRANSDATE"] = qryMaster["TRANSDATE"];
                (*links)["TROOTID"] = documentId();
                TableMaxValue(*links, "ROOTTRANS", "TRANSITEMNO;ROOT;ROOTID");
            };
        qryArizaTrans.BeforeDelete += [this] { UpdateRootStatus(qryArizaTrans, true); };
        qryGarantiGiden.BeforeDelete += [this] { setWarrantyState(qryGarantiGiden, WarrantyAtTheCompany); };
        qryGarantiGelen.BeforeDelete += [this] { setWarrantyState(qryGarantiGelen, WarrantyAtTheSupplier); };
    }

    void wireService() {
        tmpService.OnNewRecord += [this] {
            tmpService["COMPANYID"] = session().CompanyId;
            tmpService["CPERIODID"] = session().CPeriodId;
        };
        qryService.BeforePost += [this] { qryService["RECEIPTID"] = documentId(); };
        for (const char* time : {"STARTTIME", "FINISHTIME"})
            tmpService[time].OnChange += [this] { serviceTime(); };
        // How the service was given and who received it are the company's own codes.
        for (const char* code : {"SERVICEWHERE", "CONTACTDEPART"})
            tmpService[code].LookupKeyFields = "SPECCODE";
        tmpService["STOCKSERIESNO"].OnChange += [this] { lookUpSerial(); };
        tmpService.AfterScroll += [this] { lookUpSerial(); };
        btnGarantiGuncelle.Hint = "Getir";
        btnGarantiGuncelle.Enabled = false;
    }

    /// The product, production day and warranty of the serial that was serviced.
    void lookUpSerial() {
        const QString serial = tmpService.IsEmpty() ? QString() : tmpService["STOCKSERIESNO"].AsString().trimmed();
        if (serial == lookedUpSerial_)
            return;
        lookedUpSerial_ = serial;
        const TupQuery sale(R"(
            SELECT TOP 1 T.ID, T.STOCKSERIESID, T.STOCKNO, T.STOCKNAME, T.WARRANTYSTART, T.WARRANTYEND,
              (SELECT MIN(P.TRANSDATE) FROM STOCKSERIESTRANS P
               WHERE P.COMPANYID = T.COMPANYID AND P.CPERIODID = :CP AND P.STOCKSERIESID = T.STOCKSERIESID
                 AND P.ENTRYEXIT = 1 AND P.ROOT = 8120) URETIMTARIH
            FROM VE_STOCKSERIESTRANS T
            WHERE T.COMPANYID = :CI AND T.ROOT IN (101, 102)
              AND T.STOCKSERIESID = (SELECT TOP 1 S.STOCKSERIESID FROM STOCKSERIES S
                                     WHERE S.COMPANYID = :CI AND S.SERIESNO = :SERIAL))",
                            session().CPeriodId, session().CompanyId, serial);
        const bool found = !serial.isEmpty() && !sale.IsEmpty();
        warrantyRow_ = found ? sale["ID"].AsInteger() : 0;
        edtStockNo.setEditValue(found ? sale["STOCKNO"].value() : Value());
        edtStockName.setEditValue(found ? sale["STOCKNAME"].value() : Value());
        edtMadeOn.setEditValue(found ? sale["URETIMTARIH"].value() : Value());
        edtWarrantyStart.setEditValue(found ? sale["WARRANTYSTART"].value() : Value());
        edtWarrantyEnd.setEditValue(found ? sale["WARRANTYEND"].value() : Value());
        btnGarantiGuncelle.Enabled = found;
    }

    /// Corrects the warranty of the serial's sale by the two date boxes.
    void btnGarantiGuncelleClick() {
        if (warrantyRow_ == 0)
            return;
        db().execute("UPDATE STOCKSERIESTRANS SET WARRANTYSTART = :START, WARRANTYEND = :END WHERE " + CompanyCond() +
                         " AND ID = :ID",
                     edtWarrantyStart.EditValue(), edtWarrantyEnd.EditValue(), warrantyRow_);
        btnGarantiGuncelle.Enabled = false;
        MsgUyar("İşlem Başarı ile tamamlandı", mtInformation);
    }

    /// The hours and minutes between the start and the end of the service.
    void serviceTime() {
        const QDateTime start = tmpService["STARTTIME"].AsDateTime(), finish = tmpService["FINISHTIME"].AsDateTime();
        if (!start.isValid() || !finish.isValid())
            return;
        // The time of day of the difference: a service that ends after midnight ends on the next day.
        const QTime taken = QTime(0, 0).addSecs(start.secsTo(finish));
        tmpService["HOUR"] = taken.hour();
        tmpService["MIN"] = taken.minute();
    }

    /// A time typed without a day is a time of the document's day.
    void datedServiceTimes() {
        if (tmpService.IsEmpty())
            return;
        for (const char* name : {"STARTTIME", "FINISHTIME"}) {
            const QDateTime typed = tmpService[name].AsDateTime();
            // A time alone lies on day zero.
            if (!typed.isValid() || typed.date() > QDate(1900, 1, 1))
                continue;
            tmpService.Edit();
            tmpService[name] = QDateTime(qryMaster["TRANSDATE"].AsDate(), typed.time());
            tmpService.Post();
        }
    }

    void qryMasterAfterInsert() override {
        TfrmFISPARAMIKTARCLASS::qryMasterAfterInsert();
        qryMaster["TRANSCODE"] = QString::number(Tag);
    }

    void qryMasterAfterEdit() override {
        TfrmFISPARAMIKTARCLASS::qryMasterAfterEdit();
        if (Tag == ServiceCode && tmpService.IsEmpty()) {
            tmpService.Append();
            tmpService.Post();
        }
        if (!tmpService.IsEmpty())
            tmpService.Edit();
    }

    void qryMasterCARDIDChange(Field& Sender) override {
        TfrmFISPARAMIKTARCLASS::qryMasterCARDIDChange(Sender);
        readAgreement();
    }

    void OnAfterScroll(DataSet& data) override {
        TfrmFISPARAMIKTARCLASS::OnAfterScroll(data);
        if (&data == &qryMaster)
            readAgreement();
    }

    void readAgreement() {
        qryAgreement.ParamByName("ACTID") = accountId();
        qryAgreement.Requery();
    }

    void MainPopupMenuOnPopup() override {
        TfrmFISPARAMIKTARCLASS::MainPopupMenuOnPopup();
        for (const char* name :
             {"miLotlar", "miStokTalep", "miFatura", "miIrsaliye", "miSiparis", "miTeklif", "miSatinalmaTalep",
              "miBankaTalimat", "miUretimFason", "miUretimSevkIslemi", "miSiparisEsle", "miStokTransferFisleri"})
            showMenuItem(name, false);
        const bool onLines = currentView() == &DBGDetailBand, editing = qryMaster.editing();
        for (const auto& [name, code] : {std::pair{"miSiparis", ServiceCode},
                                         {"miArizaSecim", ServiceCode},
                                         {"miGarantiGidecek", SendCode},
                                         {"miGarantiGitmis", ReturnCode}}) {
            showMenuItem(name, onLines && Tag == code);
            enableMenuItem(name, editing);
        }
        showMenuItem("miIslemler", onLines);
    }

    /// Replaces the lines of the earlier choice from `pickerName` by lines of the records chosen now.
    void takeOver(TupMemoryData& links, int root, const QString& pickerName, int pickerCode, int state) {
        if (!qryMaster.editing())
            return;
        const Owned<> form = makeFormWithCode(pickerName, pickerCode, this);
        auto& picker = roleOf<TfrmUpSecimClass>(*form);
        picker.tmpTrans = &links;
        if (auto* warranty = dynamic_cast<WarrantyPicker*>(&picker))
            warranty->setWantedState(state);
        const int account =
            accountId() != 0 || root != FaultRoot ? accountId() : qryMaster["CRMCONTACTSID"].AsInteger();
        picker.DosyaHazirla(account, root, qryMaster["TRANSDATE"].AsDateTime());
        if (picker.ShowModal() != mrOk)
            return;

        if (tmpDetail.editing())
            tmpDetail.Cancel();
        const Override applying(OnIslemSecim, true);
        const auto finish = qScopeGuard([this] {
            BaslikHesapla();
            DBGDetail.SetFocus();
        });
        dropEarlierChoice(links);
        for (DataSet& chosen : picker.tmpSecilen) {
            const bool fault = root == FaultRoot;
            const int id = chosen[fault ? "DORVSERVICEID" : "DORVGUARANTID"].AsInteger();
            const int itemNo = fault ? addServiceLine(chosen) : addWarrantyLine(chosen, id);
            links.Append();
            links["ROOT"] = root;
            links["ROOTID"] = id;
            links["ROOTITEMNO"] = 1;
            links["TROOT"] = Root.Root;
            links["TROOTID"] = documentId();
            links["TROOTITEMNO"] = itemNo;
            links["QUANTITY"] = 1;
            links.Post();
        }
    }

    void dropEarlierChoice(TupMemoryData& links) {
        while (!links.IsEmpty()) {
            links.First();
            if (tmpDetail.Locate("ITEMNO", links["TROOTITEMNO"].value()))
                tmpDetail.Delete();
            links.First();
            links.Delete();
        }
    }

    int addServiceLine(const DataSet& fault) {
        tmpDetail.Append();
        tmpDetail["QUANTITY"] = 1;
        tmpDetail["PRICE"] = fault["DEFECTPRICE"].AsFloat();
        tmpDetail["TOTAL"] = fault["DEFECTPRICE"].AsFloat();
        tmpDetail["DESCRIPTION"] = QString("Servis Hizmeti");
        tmpDetail.Post();
        return tmpDetail["ITEMNO"].AsInteger();
    }

    /// The product itself goes out and comes back, so the line carries its stock, at no price.
    int addWarrantyLine(const DataSet& chosen, int id) {
        const TupQuery warranty("SELECT STOCKID FROM DORVGUARANT WHERE COMPANYID = :CI AND DORVGUARANTID = :ID",
                                session().CompanyId, id);
        tmpDetail.Append();
        if (const int stock = warranty.IsEmpty() ? 0 : warranty["STOCKID"].AsInteger(); stock > 0)
            lineCard() = stock;
        // Lines taken over get no defaults of the header by themselves.
        if (qryMaster["DEPOTID"].AsInteger() > 0)
            tmpDetail["DEPOTID"] = qryMaster["DEPOTID"];
        tmpDetail["QUANTITY"] = 1;
        tmpDetail["PRICE"] = 0;
        tmpDetail["TOTAL"] = 0;
        tmpDetail["DESCRIPTION"] = chosen["STOCKNAME"].AsString() + " - " + chosen["SERIESNO"].AsString();
        tmpDetail.Post();
        return tmpDetail["ITEMNO"].AsInteger();
    }

    TabSheet* servicePage_ = nullptr;
    QString lookedUpSerial_;
    int warrantyRow_ = 0; ///< the serial's sale, as the lookup found it

    struct LinkSet {
        TupMemoryData& links;
        int root;
        const char* label;
        const char* question;
    };
    std::vector<LinkSet> linkSets() {
        return {{tmpArizaTrans, FaultRoot, "-Arıza Girişleri", "Bu Satır Arıza Girişlerinden Oluşturulmuş."},
                {tmpGarantiGiden, WarrantyRoot, "-Garanti Girişleri", "Bu Satır Garanti Girişlerinden Oluşturulmuş."},
                {tmpGarantiGelen, WarrantyRoot, "-Garanti Gelişleri", "Bu Satır Garanti Girişlerinden Oluşturulmuş."}};
    }

    void TmpDetailSatirAlanDegisti(Field& field) override {
        TfrmFISPARAMIKTARCLASS::TmpDetailSatirAlanDegisti(field);
        const QString name = field.FieldName();
        if (OnIslemSecim || !tmpDetail.editing() ||
            !(name == "STOCKNO" || name == "STOCKNAME" || name.startsWith("QUANTITY")))
            return;
        for (const LinkSet& set : linkSets())
            CheckTargetLinkedEdit(qryMaster, tmpDetail, set.links, Root.Root, set.root, set.label);
    }

    void TransTableBeforeDelete() override {
        TfrmFISPARAMIKTARCLASS::TransTableBeforeDelete();
        if (OnIslemSecim)
            return;
        for (const LinkSet& set : linkSets())
            DeleteTargetLinksOfLine(qryMaster, tmpDetail, set.links, Root.Root, set.root, set.question);
    }

    void tmpDetailBeforeCancel() override {
        TfrmFISPARAMIKTARCLASS::tmpDetailBeforeCancel();
        if (OnLoadTmp || (tmpDetail.State() != dsInsert && !OnIslemSecim))
            return;
        for (const LinkSet& set : linkSets())
            DeleteTargetLinksOfLine(qryMaster, tmpDetail, set.links, Root.Root, set.root, {});
    }

    void prepareSave() override {
        datedServiceTimes();
        TfrmFISPARAMIKTARCLASS::prepareSave();
    }

    /// The links go with the document; the fault and warranty records that they take move on after it, by the
    /// rules of the slips that take such records whole.
    DocumentDraft draft() override {
        // The slip is stored under the code of the menu that it is saved from.
        qryMaster["TRANSCODE"] = QString::number(Tag);
        DocumentDraft document = TfrmFISPARAMIKTARCLASS::draft();
        // A slip takes one kind of record, by its menu; the other link sets stay empty.
        TupMemoryData& links = Tag == ServiceCode  ? tmpArizaTrans
                               : Tag == ReturnCode ? tmpGarantiGelen
                                                   : tmpGarantiGiden;
        addRows(document, links, {.table = "ROOTTRANS", .byColumn = "TROOTID", .settlesSources = false});
        addRows(document, tmpService, {.table = "INVOICESERVICE", .logTable = GetTableNameFromSQL(qryService.SQL)});
        return document;
    }

    /// A fault whose line waits stays open for the desk: after the commit, on the slip as stored.
    void afterSaveCommitted() override {
        TfrmFISPARAMIKTARCLASS::afterSaveCommitted();
        for (int line = 0; line < qryDetail.rowCount(); ++line) {
            if (qryDetail.valueAt(line, qryDetail["WIDTH"]).toInt() != 1)
                continue;
            const Value itemNo = qryDetail.valueAt(line, qryDetail["ITEMNO"]);
            for (int link = 0; link < qryArizaTrans.rowCount(); ++link)
                if (qryArizaTrans.valueAt(link, qryArizaTrans["TROOTITEMNO"]) == itemNo)
                    db().execute("UPDATE DORVSERVICE SET STATUS = :STATUS WHERE " + CompanyCond() +
                                     " AND DORVSERVICEID = :ID",
                                 FaultPending, qryArizaTrans.valueAt(link, qryArizaTrans["ROOTID"]));
        }
    }

    /// What came back from the supplier cannot be sent again by deleting its dispatch.
    void BTNSilClick() override {
        DetayKayitAc();
        if (Tag == SendCode && !qryMaster.IsEmpty()) {
            const TupQuery states(R"(
                SELECT G.STATE FROM ROOTTRANS R
                JOIN DORVGUARANT G ON G.COMPANYID = R.COMPANYID AND G.DORVGUARANTID = R.ROOTID
                WHERE R.COMPANYID = :CI AND R.ROOT = 7526 AND R.TROOT = :KIND AND R.TROOTID = :ID
                  AND G.STATE <> 2)",
                                  session().CompanyId, Root.Root, documentId());
            if (!states.IsEmpty())
                MessageAbort("Bu evrak kullanılmış. Silemezsiniz.");
        }
        TfrmFISPARAMIKTARCLASS::BTNSilClick();
    }

    void withdrawDocument() override {
        TfrmFISPARAMIKTARCLASS::withdrawDocument();
        for (TupQuery* links : {&qryArizaTrans, &qryGarantiGiden, &qryGarantiGelen})
            while (!links->IsEmpty())
                links->Delete();
        while (!qryService.IsEmpty())
            qryService.Delete();
    }
};

const RegisterForm<TfrmDorvServisIslem> registration{"TfrmDorvServisIslem"};

} // namespace
} // namespace kavrel
