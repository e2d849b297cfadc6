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

    const int paid = paidPosition(kind);
    const QString stillOpen = paid ? " AND ISNULL(LASTPOSITION, 0) <> " + QString::number(paid) : QString();
    const sql::Result papers = db().select("SELECT * FROM CS WHERE COMPANYID = :SOURCE AND CSTYPE = :KIND AND "
                                           "TRANSDATE < :AFTER AND STATUS = 2" +
                                               stillOpen + " ORDER BY CSID",
                                           periods.KSirket, int(kind), periods.cutOff.addDays(1));
    listener.begin({}, int(papers.rows.size()));
    const bool customers = kind == CustomerCheque || kind == CustomerNote;
    const int endorsed = kind == CustomerCheque ? CustomerChequeEndorsed : CustomerNoteEndorsed;
    int carried = 0;
    for (size_t index = 0; index < papers.rows.size() && !StopProcceses; ++index) {
        Row paper = rowAt(papers, index);
        const QString number = paper["CSNO"].toString().trimmed();
        listener.advance(number);
        const int position = paper["LASTPOSITION"].toInt();
        const auto PositionSelected = [&] {
            // A typed number carries the paper of that number alone, whatever its position.
            if (!options.number.trimmed().isEmpty())
                return options.number.trimmed() == number;
            return customers ? options.positions.contains(position) : position != paid;
        };
        if (!PositionSelected())
            continue;
        if (customers && position == endorsed && options.number.trimmed().isEmpty() && options.endorsedFrom.isValid() &&
            options.endorsedFrom > paper["DUEDATE"].toDate())
            continue;

        const sql::Result earlier = db().select("SELECT CSID FROM CS WHERE COMPANYID = :TARGET AND CSTYPE = :KIND AND "
                                                "CSNO = :NO AND STATUS = 2" +
                                                    stillOpen,
                                                periods.HSirket, int(kind), number);
        if (!earlier.rows.empty()) {
            if (!listener.ask("Bu Çek Aktarılmış. Tekrar Aktarım Yapılsınmı?"))
                continue;
            const int copy = earlier.rows.front()[0].toInt();
            if (db().scalar("SELECT COUNT(*) FROM CSTRANS WHERE COMPANYID = :TARGET AND CSID = :ID AND "
                            "ISNULL(ROOT, 0) <> :KIND",
                            periods.HSirket, copy, int(kind))
                    .toInt() > 0) {
                listener.tell("Çek başka hareketler görmüş Silemezsiniz.");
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

} // namespace kavrel::carry_over
