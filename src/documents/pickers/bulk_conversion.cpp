// "Toplu İşlemler": many open orders become dispatches or invoices, or many open dispatches invoices, in one
// transaction. Each new document is a draft of its sources, completed as a new document of its kind, which the
// document save numbers, checks and posts as one typed by hand.

#include "core/data/conditions.h"
#include "core/data/transactions.h"
#include "core/documents/document_kinds.h"
#include "core/lookups/definitions.h"
#include "core/messages/dialogs.h"
#include "core/messages/translation.h"
#include "core/screens/rights.h"
#include "core/session/clock.h"
#include "core/session/session.h"
#include "documents/pickers/source_documents.h"
#include "documents/saving/document_save.h"
#include "platform/data/memory_data.h"
#include "platform/ui/screen.h"

namespace kavrel {
namespace {

using namespace kind;

enum Making { OneForEach = 1, OneForEachAccount = 2 };
enum Target { Dispatches = 1, Invoices = 2 };
enum Source { FromOrders = 1, FromDispatches = 2 };

ChoiceItems documentTypesOf(int root) {
    ChoiceItems types{{0, ""}};
    for (DataSet& row : TupQuery("SELECT DOCUMENTTYPEID, DOCUMENTTYPE FROM DOCUMENTTYPE WHERE " + CompanyCond() +
                                     " AND ROOT = :ROOT ORDER BY DOCUMENTTYPEID",
                                 root))
        types.push_back({row["DOCUMENTTYPEID"].value(), row["DOCUMENTTYPE"].AsString()});
    return types;
}

class BulkConversion : public Form {
protected:
    /// 100 for sales, 200 for purchases.
    explicit BulkConversion(int side) : side(side) {}

    void define() override {
        Caption = side == 100 ? "Satış Toplu İşlemleri" : "Satınalma Toplu İşlem";
        WindowSize = {1100, 640};
        tmpSecim.Open();
        tmpSecim.Append();
        tmpSecim["TARGET"] = Invoices;
        tmpSecim["SOURCE"] = FromOrders;
        tmpSecim["OLUSTURMATIPI"] = OneForEach;
        tmpSecim["TRANSDATE"] = ServerDate();
        tmpSecim["STOKBIRLES"] = true;
        tmpSecim.Post();
        const bool sales = side == 100;
        layout({
            Pages{Page{"Oluşturulacak Evrak", Radio{"TARGET",
                                                    "",
                                                    {{Dispatches, sales ? " Toplu İrsaliyeleştirme [Satış]"
                                                                        : " Toplu İrsaliyeleştirme [Satınalma]"},
                                                     {Invoices, sales ? " Toplu Faturalaştırma [Satış]"
                                                                      : " Toplu Faturalaştırma [Satınalma]"}}}}
                      .named("tsHedef"),
                  Page{"Kaynak Evrak",
                       Radio{"SOURCE", "", {{FromOrders, " Siparişlerden"}, {FromDispatches, " İrsaliyelerden"}}}}
                      .named("tsKaynak"),
                  Page{"Seçim",
                       Columns{Fields{DateEdit{"STARTDATE", "Başlangıç Tarihi"}, DateEdit{"STOPDATE", "Bitiş Tarihi"},
                                      Lookup{"ACTNOSTART", "Cari No"}, Lookup{"ACTNOSTOP", ""},
                                      Choice{"RECEIPTTYPE", "Sipariş Evrak Türü"}.named("cbKaynakTur")},
                               Fields{Choice{"NEWRECEIPTTYPE", "Oluşacak Evrak Türü"}.named("cbHedefTur"),
                                      DateEdit{"TRANSDATE", "Tarih"},
                                      Radio{"OLUSTURMATIPI", " Seçim ", {{OneForEach, ""}, {OneForEachAccount, ""}}}
                                          .named("rgOlusturmaTipi"),
                                      Check{"STOKBIRLES", "Aynı stokları satırda birleştir"}},
                               Group{" Sürücü Bilgisi", Edit{"DEFDRVNAME", "Adı"}.named("edDefDrvName"),
                                     Edit{"DEFDRVSURNAME", "Soyadı"}.named("edDefDrvSurName"),
                                     Edit{"DEFDRVTCNO", "TC No"}.width(11).named("edDefDrvTCNo")}
                                   .named("gbSurucu")}}
                      .named("tsSecim"),
                  Page{"Evraklar", Grid{tmpKaynak,
                                        {Column{"SEC", "Seç"}.editable(),
                                         {"RECEIPTNO", "Fiş No"},
                                         {"TRANSDATE", "Tarih"},
                                         {"ACTNAME", "Cari Adı"},
                                         {"RECEIPTTYPENAME", "Evrak Türü"},
                                         Column{"CURRTOTAL", "Döviz Toplam", Footer::Sum}.format("###,###.00"),
                                         Column{"TOTAL", "Toplam", Footer::Sum}.format("###,###.00")}}
                                       .named("dbgKaynak")}
                      .named("tsEvraklar")}
                .named("pcWizard")
                .on(tmpSecim),
            Inline{Stretch{}, Button{"btnGeri", "&Geri", [this] { btnGeriClick(); }}.icon("prior"),
                   Button{"btnIleri", "&İleri", [this] { btnIleriClick(); }}.icon("next"),
                   Button{"btnTamam", "Kapat", [this] { Close(); }}.icon("close").cancels()},
        });
        showStep(0);
    }

    void FormKeyDown(KeyEvent& key) override {
        if (key.is("Escape")) {
            key.swallow();
            Close();
        }
    }

private:
    int target() const {
        return (tmpSecim["TARGET"].AsInteger() == Dispatches ? SalesDispatch : SalesInvoice) + (side - 100);
    }
    int source() const {
        const bool orders = tmpSecim["SOURCE"].AsInteger() == FromOrders;
        return (orders ? SalesOrder : SalesDispatch) + (side - 100);
    }
    QString sourceTable() const { return tmpSecim["SOURCE"].AsInteger() == FromOrders ? "ORDERS" : "DELIVERY"; }

    void showStep(int step) {
        auto& pages = get<TupPageControl>("pcWizard");
        step_ = step;
        pages.setActivePageIndex(step);
        get<Control>("btnGeri").Enabled = step > 0;
        get<Control>("btnIleri").Caption = TranslateText(step == 3 ? "Oluştur" : "İleri", ClassName());
    }

    void btnGeriClick() {
        if (step_ > 0)
            showStep(step_ - 1);
    }

    /// An e-dispatch names its driver.
    bool needsDriver() const { return target() % 100 == 2 && session().iseDocCompany; }

    void btnIleriClick() {
        tmpSecim.CheckBrowseMode();
        if (step_ == 2 && needsDriver() &&
            (tmpSecim["DEFDRVNAME"].AsString().trimmed().isEmpty() ||
             tmpSecim["DEFDRVSURNAME"].AsString().trimmed().isEmpty() ||
             tmpSecim["DEFDRVTCNO"].AsString().trimmed().isEmpty())) {
            get<Control>("edDefDrvName").SetFocus();
            MessageAbort("e-İrsaliye de Sürücü Bilgisi tanımlamalısınız.");
        }
        if (step_ == 1 && tmpSecim["TARGET"].AsInteger() == Dispatches &&
            tmpSecim["SOURCE"].AsInteger() == FromDispatches)
            MessageAbort("İrsaliyeleştirme Siparişten Yapılır.");
        if (step_ == 3)
            return EvrakOlustur();
        if (step_ == 1) {
            prepareChoices();
            get<Control>("gbSurucu").Visible = needsDriver();
        }
        if (step_ == 2)
            SorguOlustur();
        showStep(step_ + 1);
    }

    /// The types of the source and of the new documents, and what the two ways of making them read.
    void prepareChoices() {
        const bool orders = tmpSecim["SOURCE"].AsInteger() == FromOrders;
        const bool dispatches = target() % 100 == 2;
        auto& sourceType = get<CustomEdit>("cbKaynakTur");
        sourceType.Properties.setItems(documentTypesOf(source()));
        sourceType.Caption = TranslateText(orders ? "Sipariş Evrak Türü" : "İrsaliye Evrak Türü", ClassName());
        auto& targetType = get<CustomEdit>("cbHedefTur");
        targetType.Properties.setItems(documentTypesOf(target()));
        targetType.Caption = TranslateText(dispatches ? "İrsaliye Evrak Türü" : "Fatura Evrak Türü", ClassName());
        tmpSecim.Edit();
        tmpSecim["RECEIPTTYPE"] = 0;
        tmpSecim["NEWRECEIPTTYPE"] = 0;
        tmpSecim.Post();
        // One new document for each source, or one for all sources of an account.
        const auto [each, all] =
            !orders ? std::pair{"Her İrsaliyeden bir Fatura oluşsun.", "Tüm İrsaliyelerden bir Fatura oluşsun."}
            : dispatches ? std::pair{"Her Siparişten bir İrsaliye oluşsun.", "Tüm Siparişlerden bir İrsaliye oluşsun."}
                         : std::pair{"Her Siparişten bir Fatura oluşsun.", "Tüm Siparişlerden bir Fatura oluşsun."};
        get<CustomEdit>("rgOlusturmaTipi")
            .Properties.setItems(
                {{OneForEach, TranslateText(each, ClassName())}, {OneForEachAccount, TranslateText(all, ClassName())}});
    }

    /// The open source documents of the filter, all ticked.
    void SorguOlustur() {
        QString sql = "SELECT * FROM VE_" + sourceTable() + " WHERE " + CompanyPeriodCond() +
                      " AND TRANSTYPE = :KIND AND STATUS = 2";
        Values values{source()};
        if (const int type = tmpSecim["RECEIPTTYPE"].AsInteger(); type != 0) {
            sql += " AND RECEIPTTYPE = :TYPE";
            values.push_back(type);
        }
        const QString first = tmpSecim["ACTNOSTART"].AsString(), last = tmpSecim["ACTNOSTOP"].AsString();
        if (!first.isEmpty() && !last.isEmpty()) {
            sql += " AND ACTNO BETWEEN :FIRST AND :LAST";
            values.push_back(first);
            values.push_back(last);
        } else if (!first.isEmpty()) {
            sql += " AND ACTNO = :FIRST";
            values.push_back(first);
        }
        if (!tmpSecim["STARTDATE"].IsNull()) {
            sql += " AND TRANSDATE >= :START";
            values.push_back(tmpSecim["STARTDATE"].AsDate());
        }
        if (!tmpSecim["STOPDATE"].IsNull()) {
            sql += " AND TRANSDATE <= :STOP";
            values.push_back(tmpSecim["STOPDATE"].AsDate());
        }
        TupQuery sources;
        sources.sql(sql + " ORDER BY ACTNO, TRANSDATE").openWith(values);
        tmpKaynak.LoadFromDataSet(sources);
        for (DataSet& row : tmpKaynak) {
            row.Edit();
            row["SEC"] = true;
            row.Post();
        }
        tmpKaynak.First();
    }

    /// One transaction for all: a failure leaves no new document and no source closed.
    void EvrakOlustur() {
        tmpKaynak.CheckBrowseMode();
        std::vector<QList<int>> groups;
        QString account;
        for (int row = 0; row < tmpKaynak.rowCount(); ++row) {
            if (!tmpKaynak.valueAt(row, tmpKaynak["SEC"]).toBool())
                continue;
            const QString number = tmpKaynak.valueAt(row, tmpKaynak["ACTNO"]).toString();
            if (groups.empty() || tmpSecim["OLUSTURMATIPI"].AsInteger() == OneForEach || number != account)
                groups.emplace_back();
            groups.back() << tmpKaynak.valueAt(row, tmpKaynak["RECEIPTID"]).toInt();
            account = number;
        }
        if (groups.empty())
            return;
        // As on the screen of the new documents, which the user may be denied.
        requireRight(target(), RightRun);
        requireRight(target(), RightAdd);
        std::vector<SavedDocument> made;
        try {
            inTransaction([&] {
                for (const QList<int>& group : groups)
                    made.push_back(makeDocument(group));
            });
        } catch (const Abort&) {
            throw;
        } catch (const Error& error) {
            MsgUyar("İşlem Sırasında Hata oluştu. Tekrar deneyiniz. \nHata : \n" + error.message());
            return;
        }
        QStringList notices;
        for (SavedDocument& saved : made) {
            afterDocumentCommit(saved);
            notices << saved.notices;
        }
        SorguOlustur();
        if (!notices.isEmpty())
            MsgUyar(notices.join('\n'));
        MsgUyar("İşlem Başarıyla Tamamlandı", mtInformation);
    }

    /// Inside the run's transaction: what follows the commit is the run's.
    SavedDocument makeDocument(const QList<int>& sources) {
        Record header{{"TRANSDATE", tmpSecim["TRANSDATE"].AsDateTime()}};
        if (const int type = tmpSecim["NEWRECEIPTTYPE"].AsInteger(); type != 0)
            header.set("RECEIPTTYPE", type);
        fallDueAfterFirstSource(header, sources.front());
        if (needsDriver())
            for (const char* name : {"DEFDRVNAME", "DEFDRVSURNAME", "DEFDRVTCNO"})
                header.set(name, tmpSecim[name].value());
        QList<int> taken;
        DocumentDraft draft =
            draftFromSources(target(), header, source(), sources, tmpSecim["STOKBIRLES"].AsBoolean(), taken);
        if (taken.isEmpty() || draft.lines.empty())
            throw Error(numberOf(sources.front()) + " numaralı kaynak evraktan belge oluşturulamadı.");
        draft.origin = DraftOrigin::Conversion;
        return saveDocument(draft);
    }

    /// The number that the list shows of a source, which the user knows it by.
    QString numberOf(int sourceId) const {
        for (int row = 0; row < tmpKaynak.rowCount(); ++row)
            if (tmpKaynak.valueAt(row, tmpKaynak["RECEIPTID"]).toInt() == sourceId)
                return tmpKaynak.valueAt(row, tmpKaynak["RECEIPTNO"]).toString();
        return QString::number(sourceId);
    }

    /// The new document falls due the days of its first source after the chosen date.
    void fallDueAfterFirstSource(Record& header, int firstSource) {
        const int days = db().scalar("SELECT ISNULL(DUEDAY, 0) FROM " + sourceTable() + " WHERE " +
                                         CompanyPeriodCond() + " AND RECEIPTID = :ID",
                                     firstSource)
                             .toInt();
        const QDateTime due = tmpSecim["TRANSDATE"].AsDateTime().addDays(days);
        header.set("DUEDAY", days);
        for (const char* name : {"DUEDATE", "DUEOPSDATE"})
            header.set(name, due);
    }

    const int side;
    int step_ = 0;
    TupMemoryData& tmpSecim = add<TupMemoryData>("tmpSecim")
                                  .with({{"TARGET", ftInteger},
                                         {"SOURCE", ftInteger},
                                         {"STARTDATE", ftDateTime, 0, "Başlangıç Tarihi"},
                                         {"STOPDATE", ftDateTime, 0, "Bitiş Tarihi"},
                                         {"ACTIDSTART", ftInteger},
                                         {"ACTNOSTART", ftWideString, 50, "Cari No"},
                                         {"ACTNAMESTART", ftWideString, 100, "Cari Adı"},
                                         {"ACTIDSTOP", ftInteger},
                                         {"ACTNOSTOP", ftWideString, 50},
                                         {"ACTNAMESTOP", ftWideString, 100},
                                         {"RECEIPTTYPE", ftInteger},
                                         {"NEWRECEIPTTYPE", ftInteger},
                                         {"OLUSTURMATIPI", ftInteger, 0, " Seçim "},
                                         {"TRANSDATE", ftDateTime, 0, "Tarih"},
                                         {"STOKBIRLES", ftBoolean},
                                         {"DEFDRVNAME", ftWideString, 15},
                                         {"DEFDRVSURNAME", ftWideString, 15},
                                         {"DEFDRVTCNO", ftWideString, 11}});
    TupMemoryData& tmpKaynak = add<TupMemoryData>("tmpKaynak")
                                   .with({{"SEC", ftBoolean, 0, "Seç"},
                                          {"RECEIPTID", ftInteger, 0, "Fiş Ref."},
                                          {"RECEIPTNO", ftWideString, 30, "Fiş No"},
                                          {"TRANSDATE", ftDateTime, 0, "Tarih"},
                                          {"ACTID", ftInteger},
                                          {"ACTNO", ftWideString, 50, "Cari No"},
                                          {"ACTNAME", ftWideString, 100, "Cari Adı"},
                                          {"RECEIPTTYPE", ftInteger},
                                          {"RECEIPTTYPENAME", ftWideString, 100},
                                          {"DUEDAY", ftInteger},
                                          {"CURRTOTAL", ftFloat, 0, "Döviz Toplam"},
                                          {"TOTAL", ftFloat, 0, "Toplam"}});
};

class TfrmSatisTopluIslem final : public BulkConversion {
public:
    TfrmSatisTopluIslem() : BulkConversion(100) {}
};

class TfrmSatinalmaTopluIslem final : public BulkConversion {
public:
    TfrmSatinalmaTopluIslem() : BulkConversion(200) {}
};

const RegisterForm<TfrmSatisTopluIslem> sales{"TfrmSatisTopluIslem"};
const RegisterForm<TfrmSatinalmaTopluIslem> purchases{"TfrmSatinalmaTopluIslem"};

} // namespace
} // namespace kavrel
