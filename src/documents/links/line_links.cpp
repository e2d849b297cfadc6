#include "documents/links/line_links.h"

#include "core/data/field_copy.h"
#include "core/data/keys.h"
#include "core/messages/dialogs.h"
#include "core/screens/abort.h"
#include "core/session/session.h"
#include "forms/base/record_names.h"
#include "forms/library/mould_movements.h"
#include "platform/ui/screen.h"

#include <QScopeGuard>

namespace kavrel {
namespace {

constexpr int StatusRejected = 15111;

using Keys = std::vector<std::pair<const char*, int>>;

/// Null counts as 0: the links of a document that is not saved yet may lack its key.
std::vector<Bookmark> rowsWith(const DataSet& links, const Keys& keys) {
    std::vector<std::pair<const Field*, int>> wanted;
    for (const auto& [name, value] : links.IsEmpty() ? Keys() : keys)
        wanted.emplace_back(&links[name], value);
    std::vector<Bookmark> found;
    for (int row = 0; row < links.rowCount(); ++row)
        if (std::ranges::all_of(wanted,
                                [&](const auto& key) { return links.valueAt(row, *key.first).toInt() == key.second; }))
            found.push_back(links.bookmarkAt(row));
    return found;
}

std::vector<Bookmark> sourceLinks(const DataSet& header, const DataSet& line, const DataSet& links, int root) {
    return rowsWith(links, {{"ROOT", root},
                            {"ROOTID", header["RECEIPTID"].AsInteger()},
                            {"ROOTRECEIPTITEMNO", line["ITEMNO"].AsInteger()}});
}

std::vector<Bookmark> targetLinks(const DataSet& header, const DataSet& line, const DataSet& links, int root,
                                  std::optional<int> sourceRoot) {
    Keys keys{
        {"TROOT", root}, {"TROOTID", header["RECEIPTID"].AsInteger()}, {"TROOTITEMNO", line["ITEMNO"].AsInteger()}};
    if (sourceRoot)
        keys.emplace_back("ROOT", *sourceRoot);
    return rowsWith(links, keys);
}

/// For a line that has links. `rows` are those whose quantity follows the line's.
void guardLine(DataSet& line, DataSet& links, const std::vector<Bookmark>& rows, const QString& source) {
    if (!source.isEmpty() && !source.startsWith('-')) {
        line.Cancel();
        MessageAbort("Bu satır " + source + "'den geliyor.\nBu alanda değişlik yapamazsınız.");
    }
    if (rows.size() > 1) {
        MsgUyar("Bu Satıra 1 den fazla " + source.mid(1) +
                " bağlanmış Miktarı Değiştiremezsiniz.\rSatırı Silip İşlemleri Tekrar Yapınız");
        line.Cancel();
        return RollbackAndAbort();
    }
    if (!rows.empty() && links.GotoBookmark(rows.front())) {
        links.Edit();
        links["QUANTITY"] = line["QUANTITY"];
        links.Post();
    }
}

/// The other lines of the same source keep their links: without them they would move their stock a second time.
void deleteLinks(DataSet& links, const std::vector<Bookmark>& rows, const QString& question) {
    if (rows.empty())
        return;
    if (!question.isEmpty() && !MsgSor(question + "\nSilmek istediğinize Eminmisiniz?"))
        return RollbackAndAbort();
    for (const Bookmark row : rows)
        if (links.GotoBookmark(row))
            links.Delete();
}

void settleRejectionReason(DataSet& header) {
    Field* reason = header.FindField("REJECTREASON");
    if (!reason)
        return;
    if (header["STATUS"].AsInteger() != StatusRejected)
        *reason = "";
    else if (const auto typed = ShowInputBox(reason->DisplayLabel, reason->DisplayLabel, reason->AsString()))
        *reason = *typed;
}

} // namespace

void CheckSourceLinkedEdit(DataSet& header, DataSet& lines, DataSet& links, int root, const QString& source) {
    if (const auto rows = sourceLinks(header, lines, links, root); !rows.empty())
        guardLine(lines, links, rows, source);
}

void CheckTargetLinkedEdit(DataSet& header, DataSet& lines, DataSet& links, int root, int sourceRoot,
                           const QString& source) {
    if (!targetLinks(header, lines, links, root, {}).empty())
        guardLine(lines, links, targetLinks(header, lines, links, root, sourceRoot), source);
}

void DeleteSourceLinksOfLine(DataSet& header, DataSet& lines, DataSet& links, int root, const QString& question) {
    const auto rows = sourceLinks(header, lines, links, root);
    if (!rows.empty() && question.startsWith('-'))
        MessageAbort(question.mid(1) + "\nBu kaydı silemezsiniz.");
    deleteLinks(links, rows, question);
}

void DeleteTargetLinksOfLine(DataSet& header, DataSet& lines, DataSet& links, int root, int sourceRoot,
                             const QString& question) {
    deleteLinks(links, targetLinks(header, lines, links, root, sourceRoot), question);
}

void FillLinkRowBeforePost(DataSet& header, DataSet& row, const QString& table, int root) {
    row["COMPANYID"] = session().CompanyId;
    row["CPERIODID"] = session().CPeriodId;
    AssignFieldValue(row["TRANSDATE"], header["TRANSDATE"]);
    if (row["ROOT"].AsInteger() == 0)
        row["ROOT"] = root;
    if (row["ROOTID"].AsInteger() == 0)
        row["ROOTID"] = header["RECEIPTID"];
    AssignFieldValue(row["ROOTRECEIPTNO"], header["RECEIPTNO"]);
    if (row.has("TRANSITEMNO"))
        TableMaxValue(row, table, "TRANSITEMNO;RECEIPTID;ITEMNO");
    if (isMouldLink(row))
        KalipTransAt(header, row);
}

void SetLinkQueryParams(const DataSet& header, TupQuery& links, int root) {
    links.ParamByName("COMPANYID") = session().CompanyId;
    links.ParamByName("CPERIODID") = session().CPeriodId;
    links.ParamByName("QROOT") = root;
    links.ParamByName("RECEIPTID") = header["RECEIPTID"].AsInteger();
}

void ApplyStatusToLines(DataSet& header, DataSet& lines, int& previousStatus, const QString& documents) {
    const auto remember = qScopeGuard([&] { previousStatus = header["STATUS"].AsInteger(); });
    const int status = header["STATUS"].AsInteger();
    if (header.State() != dsEdit || status == previousStatus)
        return;
    settleRejectionReason(header);
    if (!MsgSor("Satırlardaki " + documents + (status == StatusOpen ? " Açılsın mı?" : " Kapatılsın mı?")))
        return;

    lines.CheckBrowseMode();
    const auto unchecked = lines.BeforePost.suspend();
    lines.forEach([&] {
        lines.Edit();
        if (lines.has("REFUSECAUSE") && header.has("REJECTREASON"))
            AssignFieldValue(lines["REFUSECAUSE"], header["REJECTREASON"]);
        lines["STATUS"] = status;
        lines.Post();
    });
}

} // namespace kavrel
