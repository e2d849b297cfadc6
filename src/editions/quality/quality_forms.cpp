// The quality forms: part histories, corrective actions, stock tests and sample follow-ups.
#include "core/data/keys.h"
#include "core/data/number_series.h"
#include "core/screens/dispatcher.h"
#include "core/session/session.h"
#include "forms/cards/card_form.h"
#include "platform/data/database.h"

namespace kavrel::editions {
namespace {

/// A new line takes the number after the highest of its record.
void numberLine(DataSet& lines) {
    if (lines["ITEMNO"].AsInteger() != 0)
        return;
    int last = 0;
    for (int n = 0; n < lines.RecordCount(); ++n)
        last = std::max(last, lines.valueAt(n, lines["ITEMNO"]).toInt());
    lines["ITEMNO"] = last + 1;
}

/// The dated entries of a stock's history as a part.
class TfrmPQStockHistory final : public TfrmUpKartForm {
    TupMemoryData& tmpLines = detail("Lines", R"(SELECT * FROM VE_PQSTOCKHISTORYD
        WHERE COMPANYID = :COMPANYID AND PQSTOCKHISTORYID = :PQSTOCKHISTORYID)");

    void define() override {
        Caption = "Parça Tarihçesi";
        master({.table = "VE_PQSTOCKHISTORY", .key = "PQSTOCKHISTORYID"});
        list({Column{"PQSTOCKHISTORYID", "Ref."}, Column{"STOCKNO", "Stok Kodu"}, Column{"STOCKNAME", "Stok Adı"},
              Column{"DESCRIPTION", "Açıklama"}.width(30), Column{"STATUS", "Durum"}});
        group("Parça", Inline{Lookup{"STOCKNO", "Stok Kodu"}.width(14), Lookup{"STOCKNAME", "Stok Adı"}},
              Edit{"DESCRIPTION", "Açıklama"}, Choice{"STATUS", "Durum"});
        group("Kodlar", Choice{"GROUPCODE", "Grup Kodu"}, Choice{"SPECCODE1", "Özel Kod 1"},
              Choice{"SPECCODE2", "Özel Kod 2"}, Choice{"EMPLOYEEID", "Personel"});
        page("Tarihçe", Grid{tmpLines,
                             {Column{"ITEMNO", "S.No"}.readOnly(), Column{"TRANSDATE", "Tarih"},
                              Column{"EMPLOYEEID", "Personel"}.choice().width(20),
                              Column{"DESCRIPTION", "Açıklama"}.width(50), Column{"SPECCODE1", "Özel Kod"}}}
                            .named("DBGDetail"));
        tmpLines.BeforePost += [this] {
            tmpLines["PQSTOCKHISTORYID"] = masterKey().value();
            numberLine(tmpLines);
        };
    }
};

/// An internal or external corrective action for a customer's error notice.
class TfrmPQCustErrorForm final : public TfrmUpKartForm {
    bool Eski8D = false; ///< whether "8D Açılsın mı?" was ticked when editing began

    void define() override {
        Caption = "İç / Dış Düzeltici Faaliyet Takip Formu";
        master({.table = "VE_PQCUSTERRORFORM", .key = "PQCUSTERRORFORMID"});
        list({Column{"PQCUSTERRORFORMNO", "No"}, Column{"TRANSDATE", "Tarih"}, Column{"ACTNAME", "Müşteri"}.width(24),
              Column{"STOCKNAME", "Stok"}.width(24), Column{"ERRORQUANTITY", "Bildirim Adeti"},
              Column{"REPEATCOUNT", "Hata Tekrar"}, Column{"STATUS", "Durum"}});
        group("Bildirim", Edit{"PQCUSTERRORFORMNO", "No"}.maxLength(30),
              Choice{"PQCUSTERRORFORMTYPE", "İç/Dış", {{1, "İç"}, {2, "Dış"}}}, DateEdit{"TRANSDATE", "Tarih"},
              Inline{Lookup{"ACTNO", "Müşteri"}.width(14), Lookup{"ACTNAME"}.noLabel()},
              Inline{Lookup{"STOCKNO", "Stok"}.width(14), Lookup{"STOCKNAME"}.noLabel()}, Choice{"PERRORSID", "Hata"},
              Choice{"GROUPCODE", "Bildirim Şekli"});
        group("Adetler", Number{"ERRORQUANTITY", "Bildirim Adeti"}, Number{"QUANTITYLOSS", "Iskarta Adeti"},
              Number{"QUANTITYREPAIR", "Tamir Adeti"}, Number{"REPEATCOUNT", "Hata Tekrar"}.readOnly(),
              Number{"CUSTFINEPOINT", "Ceza Puanı"}, Choice{"STATUS", "Durum"});
        group("Takip", Inline{Lookup{"EMPLOYEENO", "Personel"}.width(14), Lookup{"EMPLOYEENAME"}.noLabel()},
              DateEdit{"REQANSWERDATE", "Termin Tarihi"}, DateEdit{"ANSWERDATE", "Cevap Tarihi"},
              DateEdit{"CLOSEDATE", "Kapanış Tarih"}, DateEdit{"ACTIONDATE", "Aks.Term.Tarihi"},
              DateEdit{"ACTIONANSWERDATE", "Aks.Cvp.Tarihi"}, Choice{"SPECCODE1", "Özel Kod 1"},
              Choice{"SPECCODE2", "Özel Kod 2"}, Check{"CREATEFORM8D", "8D Açılsın mı?"});
        page("Hata Açıklama", Memo{"ERRORDESC", "Hata Açıklama"}.height(6));
        page("Acil Aksiyon", Memo{"ACTIONDESC", "Acil Aksiyon"}.height(6));
        page("Yapılan DF", Memo{"PROOFACTIVITY", "Yapılan DF"}.height(6));
        for (const char* field : {"PERRORSID", "STOCKID"})
            qryMaster[field].OnChange += [this](Field&) { countRepeats(); };
    }

    /// Earlier or same-day notices of the same stock and error, without the record itself.
    void countRepeats() {
        const int stock = qryMaster["STOCKID"].AsInteger(), error = qryMaster["PERRORSID"].AsInteger();
        if (stock == 0 || error == 0)
            return void(qryMaster["REPEATCOUNT"] = 0);
        qryMaster["REPEATCOUNT"] =
            db().scalar(R"(SELECT COUNT(*) FROM PQCUSTERRORFORM WHERE COMPANYID = :CI AND STOCKID = :STOCKID
                    AND PERRORSID = :ERROR AND TRANSDATE <= :DAY AND PQCUSTERRORFORMID <> :ID)",
                        session().CompanyId, stock, error, qryMaster["TRANSDATE"].value(),
                        qryMaster["PQCUSTERRORFORMID"].AsInteger())
                .toInt();
    }

    void qryMasterAfterInsert() override {
        TfrmUpKartForm::qryMasterAfterInsert();
        Eski8D = false;
    }

    void qryMasterBeforeEdit() override {
        TfrmUpKartForm::qryMasterBeforeEdit();
        Eski8D = qryMaster["CREATEFORM8D"].AsBoolean();
    }

    /// A new notice without a number takes the next of the table's numbers, the first being "000001".
    void prepareSave() override {
        if (qryMaster.State() == dsInsert && qryMaster["PQCUSTERRORFORMNO"].AsString().trimmed().isEmpty()) {
            const QString next = GetKartLastNo("PQCUSTERRORFORM", "PQCUSTERRORFORMNO");
            qryMaster["PQCUSTERRORFORMNO"] = next.isEmpty() ? QString("000001") : next;
        }
        TfrmUpKartForm::prepareSave();
    }

    /// Ticking "8D Açılsın mı?" opens the 8D request once, where this program has it.
    void afterSave() override {
        TfrmUpKartForm::afterSave();
        if (qryMaster["CREATEFORM8D"].AsBoolean() && !Eski8D && isFormRegistered("TfrmPQForm8D"))
            ExecuteFormNewRecord("frmPQForm8D", "VE_PQFORM8D.PQForm8DID", {},
                                 {{.FieldName = "STOCKID", .DefaultValues = {qryMaster["STOCKID"].value()}},
                                  {.FieldName = "ACTID", .DefaultValues = {qryMaster["ACTID"].value()}},
                                  {.FieldName = "EMPLOYEEID", .DefaultValues = {qryMaster["EMPLOYEEID"].value()}}});
        Eski8D = qryMaster["CREATEFORM8D"].AsBoolean();
    }
};

/// The planned tests of a stock and their results.
class TfrmPQStockTest final : public TfrmUpKartForm {
    TupMemoryData& tmpLines = detail("Lines", R"(SELECT * FROM VE_PQSTOCKTESTD
        WHERE COMPANYID = :COMPANYID AND PQSTOCKTESTID = :PQSTOCKTESTID)");

    void define() override {
        Caption = "Stok Test Takipleri";
        master({.table = "VE_PQSTOCKTEST", .key = "PQSTOCKTESTID"});
        list({Column{"PQSTOCKTESTID", "Ref."}, Column{"STOCKNAME", "Stok Adı"}.width(24),
              Column{"TESTGROUPCODE", "Test Grubu"}, Column{"PLANDATE", "Plan Tarih"}, Column{"STATUS", "Durum"}});
        group("Test", Inline{Lookup{"STOCKNO", "Stok Kodu"}.width(14), Lookup{"STOCKNAME", "Stok Adı"}},
              Choice{"TESTGROUPCODE", "Test Grubu"}, Choice{"PERIODGROUPCODE", "Periyot"},
              DateEdit{"PLANDATE", "Plan Tarih"}, Edit{"DESCRIPTION", "Açıklama"}, Choice{"STATUS", "Durum"});
        group("Kodlar", Choice{"SPECCODE1", "Özel Kod 1"}, Choice{"SPECCODE2", "Özel Kod 2"},
              Inline{Lookup{"EMPLOYEENO", "PersonelNo"}.width(14), Lookup{"EMPLOYEENAME", "Personel Adı"}});
        page("Testler",
             Grid{tmpLines,
                  {Column{"ITEMNO", "S.No"}.readOnly(), Column{"TRANSDATE", "Tarih"},
                   Column{"EMPLOYEEID", "Personel"}.choice().width(20), Column{"DESCRIPTION", "Açıklama"}.width(30),
                   Column{"SPECCODE1", "Özel Kod"}, Column{"RESULTDESC", "Sonuç"}.width(30)}}
                 .named("DBGDetail"));
        tmpLines.BeforePost += [this] {
            tmpLines["PQSTOCKTESTID"] = masterKey().value();
            numberLine(tmpLines);
        };
        // A test without a date is no test: it goes as soon as it is posted.
        tmpLines.AfterPost += [this] {
            if (!loadingLines && tmpLines["TRANSDATE"].IsNull())
                tmpLines.Delete();
        };
    }

    bool loadingLines = false;

    void TableLoadAllTemp() override {
        loadingLines = true;
        TfrmUpKartForm::TableLoadAllTemp();
        loadingLines = false;
    }
};

/// A sample sent to a customer, with its note and the optional operations that it went through.
class TfrmNumuneTakip final : public TfrmUpKartForm {
    TupMemoryData& tmpLines = detail("Lines", R"(SELECT * FROM VE_PSAMPLEFOLLOWITEM
        WHERE COMPANYID = :COMPANYID AND PSAMPLEFOLLOWID = :PSAMPLEFOLLOWID)");
    TupMemoryData& tmpNotes = detail("Notes", "SELECT * FROM NOTES WHERE COMPANYID = :COMPANYID AND NOTESID = :NOTEID");
    int NoteID = 0;

    void define() override {
        Caption = "Numune Takip";
        master({.table = "VE_PSAMPLEFOLLOW", .key = "PSAMPLEFOLLOWID"});
        list({Column{"PSAMPLEFOLLOWID", "Numune Ref"}, Column{"TRANSDATE", "Tarih"},
              Column{"ACTNAME", "Cari Adı"}.width(24), Column{"STOCKNAME", "Stok Adı"}.width(24)});
        group("Numune", DateEdit{"TRANSDATE", "Tarih"},
              Inline{Lookup{"ACTNO", "Cari"}.width(14), Lookup{"ACTNAME"}.noLabel()},
              Inline{Lookup{"STOCKNO", "Stok"}.width(14), Lookup{"STOCKNAME"}.noLabel()});
        page("Operasyonlar",
             Grid{tmpLines,
                  {Column{"ITEMNO", "Sıra No"}.readOnly(), Column{"PPROCONFOPSPROID", "Ops.Op.Ref"}.hidden(),
                   Column{"PPROCONFOPSPRONO", "Ops.Op.No"}.lookup(),
                   Column{"PPROCONFOPSPRONAME", "Ops.Op.Adı"}.lookup().width(30), Column{"STATUS", "Durum"}}}
                 .named("DBGDetail"));
        page("Not", Memo{"NOTES"}.noLabel().height(8).on(tmpNotes).named("memoNot"));
        TupQuery& qryNotes = stored(tmpNotes);
        qryNotes.BeforePost += [this, &qryNotes] {
            if (qryNotes["NOTESID"].AsInteger() == 0)
                qryNotes["NOTESID"] = GetMaxId("NOTES", "NOTESID");
            NoteID = qryNotes["NOTESID"].AsInteger();
        };
        tmpLines.BeforePost += [this] { numberLine(tmpLines); };
    }

    void qryMasterAfterInsert() override {
        NoteID = 0;
        TfrmUpKartForm::qryMasterAfterInsert();
    }

    void qryMasterAfterEdit() override {
        TfrmUpKartForm::qryMasterAfterEdit();
        NoteID = 0;
    }

    void qryMasterBeforePost() override {
        if (NoteID > 0)
            qryMaster["NOTEID"] = NoteID;
        TfrmUpKartForm::qryMasterBeforePost();
    }

    /// The operations take the state of their sample's lines, in the save's transaction.
    void writeWithRecord() override {
        TfrmUpKartForm::writeWithRecord();
        const int company = session().CompanyId;
        for (int n = 0; n < tmpLines.RecordCount(); ++n)
            db().execute("UPDATE PPROCONFOPSPRO SET STATUS = :STATUS WHERE COMPANYID = :CI AND PPROCONFOPSPROID = :ID",
                         tmpLines.valueAt(n, tmpLines["STATUS"]), company,
                         tmpLines.valueAt(n, tmpLines["PPROCONFOPSPROID"]));
    }
};

const RegisterForm<TfrmPQStockHistory> stockHistory{"TfrmPQStockHistory"};
const RegisterForm<TfrmPQCustErrorForm> correctiveActions{"TfrmPQCustErrorForm"};
const RegisterForm<TfrmPQStockTest> stockTests{"TfrmPQStockTest"};
const RegisterForm<TfrmNumuneTakip> sampleFollowUp{"TfrmNumuneTakip"};

} // namespace
} // namespace kavrel::editions
