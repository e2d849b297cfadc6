#include "edocuments/incoming/list_merge.h"

#include "core/data/conditions.h"
#include "core/data/queries.h"
#include "core/log/log.h"
#include "core/messages/dialogs.h"
#include "edocuments/providers/contract.h"
#include "platform/ui/screen.h"

#include <QCoreApplication>

namespace kavrel {
namespace {

constexpr int Black = 0, Red = 0x0000FF, Green = 0x008000, Yellow = 0x00FFFF, White = 0xFFFFFF, Selection = 0xD77800;

QString green(const QString& text) { return FormatRichText(text, false, Green); }

class ListMerge {
public:
    ListMerge(DataSet& list, TDocumentType kind, EDocumentDesk* desk, RecordedIn books)
        : list(list), isDispatch(kind == dteDespatch), columns(kindOf(kind)),
          gauge(desk ? desk->listingGauge() : nullptr), books(books) {}

    void run(const std::vector<ListedDocument>& documents, bool onlyAwaiting) {
        listed = static_cast<int>(documents.size());
        show(green(isDispatch ? "İrsaliyeler işleniyor..." : "Faturalar işleniyor..."));
        int position = 0, processed = 0;
        for (const ListedDocument& document : documents) {
            ++position;
            if (onlyAwaiting && !document.awaitsAnswer)
                continue;
            take(document, before + (isDispatch ? added + 1 : position));
            show(green("İşleniyor ..") + QString(isDispatch ? " %1/%2" : "%1 /%2").arg(listed).arg(++processed));
        }
        show(summary());
    }

private:
    void take(const ListedDocument& document, int rowNumber) try {
        const QString uuid = document.uuid.trimmed();
        const bool isNew = !list.Locate("UUID", uuid);
        if (isNew) {
            list.Append();
            list["RowNo"] = rowNumber;
            list["UUID"] = uuid;
        } else {
            list.Edit();
        }
        document.describe(list);
        markRecorded(uuid);
        nameSender();
        list.Post();
        added += isNew;
    } catch (const Error& error) {
        list.Cancel();
        logFailure("DocumentToTmpTable " + document.uuid + " : ", error);
    }

    void markRecorded(const QString& uuid) {
        TupQuery stored(QString("SELECT TRANSTYPE, RECEIPTID, %1 ANSWER FROM %2 WHERE %3 AND %4 = :UUID AND %4 <> ''")
                            .arg(columns.stateTextColumn, columns.table,
                                 books == RecordedIn::AnyPeriod ? CompanyCond() : CompanyPeriodCond(),
                                 columns.uuidColumn),
                        uuid);
        if (stored["ANSWER"].AsString().startsWith("RED:")) {
            list["StatusCode"] = RejectedByCompany;
            ++rejected;
        }
        stored.setFilter(isDispatch ? "TRANSTYPE IN (120, 202, 220)" : "TRANSTYPE IN (104, 201)");
        list["KAYITLI"] = !stored.IsEmpty();
        list["ROOT"] = stored["TRANSTYPE"];
        list["ROOTID"] = stored["RECEIPTID"];
        ++(stored.IsEmpty() ? waiting : recorded);
    }

    void nameSender() {
        const TupQuery account("SELECT TOP 1 ACTID, ACTNAME FROM ACT WHERE " + CompanyCond() +
                                   " AND STATUS = 2 AND ACTTYPE <> 500 AND (TAXNO = :NO OR TCNO = :NO)",
                               list["Sendertaxid"].AsString().trimmed());
        if (account.IsEmpty() || list["Sendertaxid"].AsString().trimmed().isEmpty())
            return;
        list["Partyname"] = account["ACTNAME"];
        list["ACTID"] = account["ACTID"];
    }

    QString summary() const {
        const auto figure = [](const QString& caption, int count) { return caption + QString::number(count); };
        const QStringList figures{
            figure(green(isDispatch ? "Toplam İrsaliye Sayısı : " : "Toplam Fatura Sayısı :"), before + added),
            figure(FormatRichText("Yeni İndirilen", true) + " : ", listed),
            figure(FormatRichText("Yeni Eklenen", true, White, Selection) + " : ", added),
            figure(FormatRichText("İşlenmiş : ", true, Green), recorded),
            figure(FormatRichText("İşlenecek ", true, {}, Yellow) + ": ", waiting),
            figure(FormatRichText("Red Edilmiş", true, Black, Red) + " : ", rejected)};
        return "İşlem tamamlandı! (" + figures.join(' ') + ")";
    }

    void show(const QString& text) {
        if (!gauge)
            return;
        gauge->Caption = text;
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    }

    DataSet& list;
    const bool isDispatch;
    const EDocumentKind& columns;
    TupLabel* gauge;
    const RecordedIn books;
    const int before = list.RecordCount();
    int listed = 0, added = 0, recorded = 0, waiting = 0, rejected = 0;
};

} // namespace

void DocumentToTmpTable(DataSet& list, TDocumentType kind, const std::vector<ListedDocument>& documents,
                        Component* desk, RecordedIn books) {
    auto* listing = dynamic_cast<EDocumentDesk*>(desk);
    const Quiet quiet(list);
    ListMerge(list, kind, listing, books).run(documents, listing && listing->listsOnlyAwaiting());
}

} // namespace kavrel
