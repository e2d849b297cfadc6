#include "admin/carry_over/carry_over.h"
#include "core/data/keys.h"
#include "platform/data/database.h"
#include "platform/sql/connection.h"

namespace kavrel::carry_over {
namespace {

constexpr int CustomerChequeEndorsed = 1502, CustomerNoteEndorsed = 3302;
constexpr int CompanyChequePaid = 3101, CompanyNotePaid = 3401;

/// The last position that keeps a company's own paper behind: it is paid.
int paidPosition(PaperKind kind) {
    return kind == CompanyCheque ? CompanyChequePaid : kind == CompanyNote ? CompanyNotePaid : 0;
}

Run::Row rowAt(const sql::Result& result, size_t index) {
    Run::Row row;
    for (size_t column = 0; column < result.columns.size(); ++column)
        row.insert(result.columns[column].name.toUpper(), result.rows[index][column]);
    return row;
}

/// Whether a run carries the paper by its options: a typed number carries the paper of that number alone, whatever
/// its position; else customer papers go by their last positions, and a company's own until they are paid.
bool isChosen(const Run::Row& paper, const QString& number, PaperKind kind, const PaperOptions& options) {
    const bool customers = kind == CustomerCheque || kind == CustomerNote;
    const int endorsed = kind == CustomerCheque ? CustomerChequeEndorsed : CustomerNoteEndorsed;
    const int position = paper["LASTPOSITION"].toInt();
    if (!options.number.trimmed().isEmpty())
        return options.number.trimmed() == number;
    if (!(customers ? options.positions.contains(position) : position != paidPosition(kind)))
        return false;
    return !(customers && position == endorsed && options.endorsedFrom.isValid() &&
             options.endorsedFrom > paper["DUEDATE"].toDate());
}

QString stillOpen(PaperKind kind) {
    const int paid = paidPosition(kind);
    return paid ? " AND ISNULL(LASTPOSITION, 0) <> " + QString::number(paid) : QString();
}

sql::Result openPapers(const Periods& periods, PaperKind kind) {
    return db().select("SELECT * FROM CS WHERE COMPANYID = :SOURCE AND CSTYPE = :KIND AND TRANSDATE < :AFTER AND "
                       "STATUS = 2" +
                           stillOpen(kind) + " ORDER BY CSID",
                       periods.KSirket, int(kind), periods.cutOff.addDays(1));
}

/// The target's copy of the paper of that number that an earlier run made; 0 for none.
int earlierCopy(const Periods& periods, PaperKind kind, const QString& number) {
    return db()
        .scalar("SELECT MIN(CSID) FROM CS WHERE COMPANYID = :TARGET AND CSTYPE = :KIND AND CSNO = :NO AND STATUS = 2" +
                    stillOpen(kind),
                periods.HSirket, int(kind), number)
        .toInt();
}

/// Whether the copy moved on in the target company, beside what the carry-over wrote.
bool hasOtherMovements(const Periods& periods, PaperKind kind, int copy) {
    return db().scalar("SELECT COUNT(*) FROM CSTRANS WHERE COMPANYID = :TARGET AND CSID = :ID AND ISNULL(ROOT, 0) <> "
                       ":KIND",
                       periods.HSirket, copy, int(kind))
               .toInt() > 0;
}

} // namespace

void Run::CekDevir(PaperKind kind, const PaperOptions& options) {
    if (periods.sameCompany()) {
        // Cheques and notes belong to the company, not to its periods: the new period sees them as they are.
        note(QString("CS %1: aynı şirketin dönemleri, aktarılacak kayıt yok").arg(kind));
        return;
    }
    // Papers without a number get their bank's cheque number, or else their id, so that a later run finds them.
    db().execute("UPDATE CS SET CSNO = BANKCHEQUENO WHERE COMPANYID = :SOURCE AND ISNULL(CSNO, '') = '' AND "
                 "ISNULL(BANKCHEQUENO, '') <> ''",
                 periods.KSirket);
    db().execute("UPDATE CS SET CSNO = CAST(CSID AS NVARCHAR(30)) WHERE COMPANYID = :SOURCE AND ISNULL(CSNO, '') = ''",
                 periods.KSirket);

    const sql::Result papers = openPapers(periods, kind);
    listener.begin({}, int(papers.rows.size()));
    int carried = 0;
    for (size_t index = 0; index < papers.rows.size() && !StopProcceses; ++index) {
        Row paper = rowAt(papers, index);
        const QString number = paper["CSNO"].toString().trimmed();
        listener.advance(number);
        if (!isChosen(paper, number, kind, options))
            continue;

        if (const int copy = earlierCopy(periods, kind, number)) {
            // The user answered before the run began; a copy made or moved on since is left as it stands.
            if (!carriedAgain.contains({int(kind), number}))
                continue;
            if (hasOtherMovements(periods, kind, copy)) {
                note("Çek başka hareketler görmüş Silemezsiniz.");
                continue;
            }
            db().execute("DELETE FROM CSTRANS WHERE COMPANYID = :TARGET AND CSID = :ID", periods.HSirket, copy);
            db().execute("DELETE FROM CS WHERE COMPANYID = :TARGET AND CSID = :ID", periods.HSirket, copy);
        }

        const int sourceId = paper["CSID"].toInt();
        const int id = GetMaxId("CS", "CSID");
        const auto translate = [this](Row& row) {
            row.insert("ACTID", GetYeniKartId("ACT", row["ACTID"].toInt()));
            row.insert("BANKID", GetYeniKartId("BANK", row["BANKID"].toInt()));
            row.insert("CASHID", GetYeniKartId("CASH", row["CASHID"].toInt()));
        };
        paper.insert("CSID", id);
        paper.insert("COMPANYID", periods.HSirket);
        translate(paper);
        paper.insert("ROOT", int(kind));
        paper.insert("ROOTID", id);
        paper.insert("ROOTRECEIPTNO", number);
        paper.insert("ROOTRECEIPTITEMNO", 0);
        if (StopProcceses)
            break;
        insert("CS", {paper});

        const sql::Result positions =
            db().select("SELECT * FROM CSTRANS WHERE COMPANYID = :SOURCE AND CSID = :ID ORDER BY TRANSDATE, ITEMNO",
                        periods.KSirket, sourceId);
        std::vector<Row> copies;
        for (size_t row = 0; row < positions.rows.size(); ++row) {
            Row copy = rowAt(positions, row);
            copy.insert("COMPANYID", periods.HSirket);
            copy.insert("CSID", id);
            translate(copy);
            copy.insert("ROOT", int(kind));
            copy.insert("ROOTID", id);
            copy.insert("ROOTRECEIPTNO", number);
            copy.insert("ROOTRECEIPTITEMNO", 0);
            copies.push_back(std::move(copy));
        }
        if (StopProcceses)
            break;
        insert("CSTRANS", copies);
        ++carried;
    }
    note(QString("CS %1: %2 kayıt").arg(kind).arg(carried));
}

void Run::askPapersAgain(PaperKind kind, const PaperOptions& options) {
    if (periods.sameCompany())
        return;
    const sql::Result papers = openPapers(periods, kind);
    for (size_t index = 0; index < papers.rows.size(); ++index) {
        const Row paper = rowAt(papers, index);
        // The number that the run gives a paper without one: its bank's cheque number, or else its id.
        QString number = paper["CSNO"].toString().trimmed();
        if (number.isEmpty())
            number = paper["BANKCHEQUENO"].toString().trimmed();
        if (number.isEmpty())
            number = paper["CSID"].toString();
        if (!isChosen(paper, number, kind, options))
            continue;
        const int copy = earlierCopy(periods, kind, number);
        if (copy == 0 || !listener.ask("Bu Çek Aktarılmış. Tekrar Aktarım Yapılsınmı?"))
            continue;
        if (hasOtherMovements(periods, kind, copy)) {
            listener.tell("Çek başka hareketler görmüş Silemezsiniz.");
            continue;
        }
        carriedAgain.insert({int(kind), number});
    }
}

} // namespace kavrel::carry_over
