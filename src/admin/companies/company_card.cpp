#include "admin/companies/company_deletion.h"
#include "admin/companies/company_pages.h"
#include "admin/companies/period_choice.h"
#include "admin/rights/rights_tree.h"
#include "core/data/keys.h"
#include "core/data/queries.h"
#include "core/messages/dialogs.h"
#include "core/messages/status.h"
#include "core/messages/translation.h"
#include "core/screens/abort.h"
#include "core/screens/rights.h"
#include "forms/cards/card_form.h"
#include "platform/ui/application.h"

#include <QScopeGuard>

namespace kavrel {
namespace {

constexpr int BankIdsPerCompany = 1000;

constexpr const char* companyControls[] = {"edtCURRCODE",    "gbSirketlerArasi",  "edtADVANCESECURITY",
                                           "gbBolgesel",     "edtDEPARTMENT",     "edtSENDAPPROVESUBE",
                                           "edtTYPEOFTAXID", "edtEDEFTERSIRKETI", "edtGOAL_OEE"};
constexpr const char* periodControls[] = {"gbDonem", "edtPARENTID", "edtIMPORTRECEIPT", "edtIMPORTPATH"};

/// Companies and their periods.
class TfrmSirketTanimlari final : public TfrmUpKartForm {
    TupMemoryData& tmpSendList =
        detail("SendDocCompanyList", "SELECT * FROM SENDDOCCOMPANYLIST WHERE COMPANYID = :COMPANYID");
    TupMemoryData& tmpBanks =
        detail("CompanyBank", "SELECT * FROM VE_COMPANYBANK WHERE COMPANYID = :COMPANYID ORDER BY ITEMNO");
    TupMemoryData& tmpNotes = detail("Notes", "SELECT * FROM NOTES WHERE COMPANYID = :COMPANYID AND NOTESID = :NOTEID");
    RightsTree& modules = add<RightsTree>("tmpModul");
    Owned<TfrmDonemSecim> periodChoice;
    std::optional<DefinitionSource> definitionSource; ///< of the period that is being saved

    void define() override {
        Caption = "Şirket Tanımları";
        Icon = "company";
        ListsAllCompanies = true;
        master({.table = "COMPANY", .key = "COMPANYID", .order = "COMPANYID"});
        MasterSQL = "SELECT * FROM COMPANY WHERE 1 = 1";
        ShowMasterFields = "PARENTID;COMPANYTYPE";
        dbgSorgulaTv.MultiSelect = false;
        list({{"COMPANYTYPE", "Tipi"},
              {"COMPANYNO", "Kodu"},
              {"COMPANYNAME", "Adı"},
              Column{"PARENTID", "Şirketi"}.choice(),
              {"STARTDATE", "Başlangıç Tarihi"},
              {"FINISHDATE", "Bitiş Tarihi"},
              {"CURRCODE", "Para Birimi"},
              Column{"COMPANYID", "Şirket Ref."}.hidden()});
        defineHeader();
        page("Genel Bilgiler", company_pages::generalInformation());
        defineOtherDetails();
        page("Müşavir Bilgileri", company_pages::advisers());
        defineBanks();
        page("Logo", company_pages::logos());
        page("E-Defter Bilgileri", company_pages::eLedger());
        defineBranches();
        defineNote();

        qryMaster["COMPANYTYPE"].OnChange += [this] { typeChanged(); };
        qryMaster["PARENTID"].OnChange += [this] { typeChanged(); };
        qryMaster["EDEFTERSIRKETI"].OnChange += [this] { eLedgerChanged(); };
        offerCompanies();
    }

    void defineHeader() {
        group("Tanım", Choice{"COMPANYTYPE", "Tipi", {{TypeCompany, "Şirket"}, {TypePeriod, "Dönem"}}},
              Choice{"PARENTID", "Şirketi"}, Edit{"COMPANYNO", "Kodu"}.required(), Edit{"COMPANYNAME", "Adı"},
              Edit{"COMPANYNAME2", "Adı 2"}, Choice{"CURRCODE", "Para Birimi"},
              Choice{"TYPEOFTAXID", "Vergi Türü", {{25000, "Gelir Vergisi"}, {25001, "Kurumlar Vergisi"}}});
        group(" Dönem Tarih Bilgileri ", DateEdit{"STARTDATE", "Başlangıç Tarihi"},
              DateEdit{"FINISHDATE", "Bitiş Tarihi"}, DateEdit{"LASTPROCESSDATE", "Son İşlem Tarihi"},
              Inline{Check{"STARTFILTER", "Yan taraftaki tarihten sonraki kayıtları göster"},
                     DateEdit{"STARTFILTERDATE"}})
            .Name = "gbDonem";
        group("Diğer Bilgiler", Lookup{"GROUPCODE", "Grup Kodu"}, Lookup{"SPECCODE1", "Özel Kod 1"},
              Lookup{"SPECCODE2", "Özel Kod 2"}, Edit{"DESCRIPTION", "Açıklama"},
              DateEdit{"CANCELDATE", "İptal Tarihi"});
    }

    void defineOtherDetails() {
        page("Diğer Ayrıntılar",
             Columns{
                 Group{" Ayarlar ", Check{"ADVANCESECURITY", "Gelişmiş Yetki [Yapan=Silen]"},
                       Check{"DEPARTMENT", "Şubeli Çalışacak"},
                       Check{"SENDAPPROVESUBE", "Şubeye Veri Gönderirken Onay Al"},
                       Check{"EDEFTERSIRKETI", "E-Defter Şirketi"}, Check{"INVISIBLE", "Görünmesin"},
                       Check{"NOLOGS", "Detaylı Log'u Kapat"}, Check{"IMPORTRECEIPT", "Sıcak Satış Yapılacak"},
                       company_pages::folderEdit("IMPORTPATH", "Dosyaların Alınacağı Yer"),
                       Edit{"ERECONCILEURL", "eMutabakat Onay URL"}, Edit{"GOAL_OEE", "Hedef OEE"}},
                 company_pages::regionalSettings(),
                 Group{" Şirketler Arası İşlemler ", Check{"SENDDOC", "Şirketler Arası Evrak Göndersin"},
                       Grid{tmpSendList, {Column{"SENDCOMPANYID", "Şirket Seçimi"}.choice().required()}}
                           .named("grdSendDoc")
                           .fitColumns()}
                     .named("gbSirketlerArasi"),
             });
    }

    void defineBanks() {
        page("Banka Bilgileri", Grid{tmpBanks,
                                     {Column{"ITEMNO", "Sıra No"}.readOnly(),
                                      Column{"BANKA_ID", "ID"}.readOnly().hidden(),
                                      {"BANKA_NO", "Banka No"},
                                      Column{"BANKA_ADI", "Banka Adı"}.width(22),
                                      Column{"IBAN_NO", "IBAN"}.width(30),
                                      {"SUBE_NO", "Şube No"},
                                      Column{"SUBE_ADI", "Şube Adı"}.width(18),
                                      {"BANKCODE", "Hesap Kodu"},
                                      Column{"CURRCODE", "Para Birimi"}.choice(),
                                      {"PUBLICUSE", "Kamu Faturasında Kullan"}}}
                                    .named("grdBanka"));
        tmpBanks.OnNewRecord += [this] {
            if (tmpBanks.Tag == 0)
                tmpBanks["ITEMNO"] = DetailMaxNoFromGrid(tmpBanks, "ITEMNO");
        };
        tmpBanks.AfterPost += [this] { keepOnePublicAccount(); };
        // A new company has its id only when it is saved.
        stored(tmpBanks).BeforePost += [this](DataSet& bank) {
            if (bank["BANKA_ID"].AsInteger() == 0)
                bank["BANKA_ID"] = bank["ITEMNO"].AsInteger() + masterKey().AsInteger() * BankIdsPerCompany;
        };
    }

    void defineBranches() {
        modules.Tag = ManagedByScreen;
        page(
            "Şubeli Çalışma Detayları",
            Columns{
                Group{"Şube", Radio{"CENTREDEPARTMENT", "Çalışma Yeri", {{1, "Merkez"}, {2, "Şube"}}},
                      company_pages::folderEdit("INBOX", "Verilerin Alınacağı Yer"),
                      company_pages::folderEdit("OUTBOX", "Verilerin Gönderileceği Yer"),
                      Inline{Edit{"STARTID", "Başlangıç Id"}, Edit{"STOPID", "Bitiş Id"}},
                      Label{"(Her Şube için 1.000.000 katları olabilir)"}.style(TextStyle::Muted)},
                modules
                    .layout({Column{"CAPTION", "Gönderilecek Modüller"}.readOnly().width(40),
                             Column{"ALLOWED", "Seçim"}.onChange([this] { modules.spreadDown(modules.currentRow()); })})
                    .fixedRows()
                    .fitColumns()
                    .named("trlModul"),
            });
    }

    void defineNote() {
        page("Not", Memo{"NOTES"}.maxLength(10000).on(tmpNotes));
        stored(tmpNotes).BeforePost += [this](DataSet& note) {
            if (note["NOTESID"].AsInteger() == 0)
                note["NOTESID"] = GetMaxId("NOTES", "NOTESID");
            qryMaster["NOTEID"] = note["NOTESID"];
        };
    }

    // What the row's type shows

    int type() { return qryMaster["COMPANYTYPE"].AsInteger(); }
    bool isNewPeriod() { return qryMaster.State() == dsInsert && type() == TypePeriod; }

    bool companyHasBranches() {
        return type() == TypePeriod &&
               TableHasRecord("COMPANY", "COMPANYID = :ID AND DEPARTMENT = 1", {qryMaster["PARENTID"].value()});
    }

    void SetButon() {
        const QString noun = get<CustomEdit>("edtCOMPANYTYPE").displayText(type());
        for (const auto& [field, word] :
             {std::pair{"COMPANYNO", "Kodu"}, {"COMPANYNAME", "Adı"}, {"COMPANYNAME2", "Adı 2"}}) {
            auto& edit = get<CustomEdit>(QString("edt") + field);
            edit.Visible = type() == TypeCompany || type() == TypePeriod;
            edit.Caption = noun + ' ' + TranslateText(word);
        }
        for (const char* name : companyControls)
            get<Control>(name).Visible = type() == TypeCompany;
        for (const char* name : periodControls)
            get<Control>(name).Visible = type() == TypePeriod;

        const bool keepsELedger = qryMaster["EDEFTERSIRKETI"].AsBoolean();
        page("E-Defter Bilgileri").TabVisible = keepsELedger;
        get<Control>("gbEkSM").Visible = keepsELedger;
        page("Şubeli Çalışma Detayları").TabVisible = companyHasBranches();
    }

    void dsMasterStateChange() override {
        TfrmUpKartForm::dsMasterStateChange();
        // A stored period keeps its company: its id and all its rows name it.
        for (const char* name : {"edtCOMPANYTYPE", "edtPARENTID"})
            get<CustomEdit>(name).Properties.ReadOnly = qryMaster.State() != dsInsert;
    }

    void TableLoadAllTemp() override {
        TfrmUpKartForm::TableLoadAllTemp();
        SetButon();
        ModulleriDoldur();
    }

    void offerCompanies() {
        ChoiceItems companies{{0, ""}};
        for (DataSet& row :
             TupQuery("SELECT COMPANYID, COMPANYNO FROM COMPANY WHERE COMPANYTYPE = 1 ORDER BY COMPANYNO"))
            companies.push_back({row["COMPANYID"], row["COMPANYNO"].AsString()});
        get<CustomEdit>("edtPARENTID").Properties.setItems(companies);
        dbgSorgulaTv.column("PARENTID").Properties.setItems(companies);
        viewOf(tmpSendList)->column("SENDCOMPANYID").Properties.setItems(companies);
    }

    // Editing

    void BTNYeniClick() override {
        const bool onCompany = qryMasterList["COMPANYTYPE"].AsInteger() == TypeCompany;
        const int ParentId = qryMasterList[onCompany ? "COMPANYID" : "PARENTID"].AsInteger();
        TfrmUpKartForm::BTNYeniClick();
        qryMaster["PARENTID"] = ParentId;
    }

    void typeChanged() {
        if (qryMaster.State() == dsInsert && !InKaydet && !InDataKurtar) {
            const int parent = qryMaster["PARENTID"].AsInteger();
            masterKey() = type() == TypePeriod && parent > 0 ? firstPeriodIdOf(parent) : 0;
            ModulleriDoldur();
        }
        SetButon();
    }

    void eLedgerChanged() {
        SetButon();
        if (!qryMaster["EDEFTERSIRKETI"].AsBoolean())
            return;
        if (qryMaster["EDEFTER_DEVAM_NO"].AsInteger() < 1)
            qryMaster["EDEFTER_DEVAM_NO"] = 1;
        if (qryMaster["EDEFTER_DEVAM_TARIH"].IsNull())
            qryMaster["EDEFTER_DEVAM_TARIH"] = db().scalar(
                "SELECT STARTDATE FROM COMPANY WHERE PARENTID = :ID AND COMPANYTYPE = 2", masterKey().value());
    }

    /// Only one account is named on invoices to public institutions.
    void keepOnePublicAccount() {
        if (tmpBanks.Tag != 0 || !tmpBanks["PUBLICUSE"].AsBoolean())
            return;
        const Bookmark chosen = tmpBanks.GetBookmark();
        const auto once = tmpBanks.AfterPost.suspend();
        tmpBanks.forEach([&] {
            if (tmpBanks.GetBookmark() == chosen || !tmpBanks["PUBLICUSE"].AsBoolean())
                return;
            tmpBanks.Edit();
            tmpBanks["PUBLICUSE"] = false;
            tmpBanks.Post();
        });
    }

    // The modules whose data a period exchanges with its branches

    void ModulleriDoldur() {
        if (!companyHasBranches())
            return;
        if (modules.IsEmpty())
            modules.fill(readMenuNodes(MenuDepth::Entries));
        QSet<int> sent;
        for (DataSet& row : TupQuery("SELECT FORMTAG FROM DEPARTSENDMODUL WHERE COMPANYID = :ID", masterKey().value()))
            sent.insert(row["FORMTAG"].AsInteger());
        modules.MenuGuncelle("ALLOWED", [&](const MenuNode& node) { return sent.contains(node.right.formCode); });
    }

    void storeModules() {
        db().execute("DELETE FROM DEPARTSENDMODUL WHERE COMPANYID = :ID", masterKey().value());
        if (!companyHasBranches())
            return;
        std::set<int> sent;
        for (int node = 0; node < modules.rowCount(); ++node) {
            if (modules.ticked(node))
                sent.insert(modules.nodes()[node].right.formCode);
        }
        std::vector<Values> rows;
        for (const int formCode : sent)
            rows.push_back({masterKey(), formCode});
        db().insertRows("DEPARTSENDMODUL", {"COMPANYID", "FORMTAG"}, rows);
    }

    // Saving

    void SetMasterAutoInc() override {
        if (qryMaster.State() == dsInsert)
            masterKey() = newCompanyId();
    }

    void prepareSave() override {
        try {
            checkCompanyRow(qryMaster);
        } catch (const Error& refusal) {
            MessageAbort(refusal.message());
        }
        if (isNewPeriod()) {
            if (!periodChoice)
                periodChoice = makeForm<TfrmDonemSecim>(this);
            definitionSource = periodChoice->ask();
        }
    }

    void writeWithRecord() override {
        TfrmUpKartForm::writeWithRecord();
        linkAdministrator(qryMaster);
    }

    void afterSave() override {
        offerCompanies();
        qryMasterListReOpen(masterKey().value());
    }

    void writeDefinitions() {
        const PeriodKey period{qryMaster["PARENTID"].AsInteger(), masterKey().AsInteger()};
        ProgressShow("Tanımlar Alınıyor.");
        const auto closing = qScopeGuard(ProgressClose);
        definitionSource ? TanimlariAl(*definitionSource, period) : giveStandardDefinitions(period);
    }

    void qryMasterBeforePost() override {
        TfrmUpKartForm::qryMasterBeforePost();
        if (isNewPeriod())
            writeDefinitions();
        storeModules();
    }

    // Deleting

    void BTNSilClick() override {
        if (qryMaster.editing() || qryMasterList.IsEmpty())
            return;
        const int id = qryMasterList["COMPANYID"].AsInteger();
        if (hasPeriod(id))
            MessageAbort("Bu Şirketin Dönemleri Mevcut. Silemezsiniz");
        const BusyCursor busy;
        if (!holdsData(id)) {
            const Override asked(PMasterTopluSil, true);
            if (MsgSor(" Eminmisiniz?"))
                TfrmUpKartForm::BTNSilClick();
        } else if (claimForDeletion(id)) {
            qryMasterReOpen(-1);
            qryMasterListReOpen();
        }
        offerCompanies();
    }

    /// Like the card base's deletion, taking all the data waits until nobody else has the record open, and asks
    /// only the user who may delete it.
    bool claimForDeletion(int id) {
        DetayKayitAc();
        YetkiKontrol(*this, BTNSil, true);
        if (masterKey().AsInteger() != id || zuqKayitAcikmi2(true))
            throw Abort();
        const auto release = qScopeGuard([this] { guarded([this] { zuqKayitAcikmi2(false); }); });
        if (!MsgSor("Şirketin Silinmesi Gerekli Bilgileri Var Eminmisiniz?") ||
            !MsgSor("Şirkete Ait Tüm Bilgiler Geri Dönülemez Şekilde Silinecek. Eminmisiniz?"))
            return false;
        deleteWithAllData(id);
        return true;
    }

    void qryMasterBeforeDelete() override {
        TfrmUpKartForm::qryMasterBeforeDelete();
        unlinkAdministrator(masterKey().AsInteger());
        db().execute("DELETE FROM DEPARTSENDMODUL WHERE COMPANYID = :ID", masterKey().value());
    }
};

const RegisterForm<TfrmSirketTanimlari> registration{"TfrmSirketTanimlari"};

} // namespace
} // namespace kavrel
