#include "documents/slips/approvals.h"

#include "core/messages/dialogs.h"
#include "core/session/session.h"
#include "documents/slips/record_fields.h"

namespace kavrel {
namespace {

/// Empty when the level may be as it is now.
QString objectionTo(const Field& approval) {
    const DataSet& header = approval.dataSet();
    QStringList levels{"APPROVE2", "APPROVE3", "APPROVE4", "APPROVE5", "APPROVE"};
    if (!header.has("APPROVE5"))
        levels.removeOne("APPROVE5");
    const qsizetype level = levels.indexOf(approval.FieldName());
    // A level that the header lacks holds none of its neighbours back.
    if (level < 0 || !header.FindField(levels.value(level + (approval.AsBoolean() ? -1 : 1))))
        return {};
    bool given[5]{};
    for (qsizetype one = 0; one < levels.size(); ++one)
        given[one] = header.FindField(levels[one]) && header[levels[one]].AsBoolean();
    return approvalOrderObjection(std::span<const bool>(given, levels.size()), int(level),
                                  session().DepartmanOnaySayisi);
}

} // namespace

QString approvalOrderObjection(std::span<const bool> given, int level, int stages) {
    const bool set = given[level];
    const int neighbour = level + (set ? -1 : 1);
    if (neighbour < 0 || neighbour >= int(given.size()) || given[neighbour] == set)
        return {};
    if (!set)
        return "Sonraki Onay İşaretlenmiş. \rBu Onayı Kaldıramazsınız!";
    return QString(
               "Bağlı olduğunuz Departman Onay Mekanizması Aşamalı. Önceki Onay İşaretlenmemiş! \rAşama Sayısı : %1")
        .arg(stages);
}

void keepApprovalOrder(Field& approval, bool finalIsFree) {
    const bool isFree = finalIsFree && approval.FieldName() == "APPROVE";
    // A refused change leaves the level with whoever had set it.
    if (const QString objection = isFree ? QString() : objectionTo(approval); !objection.isEmpty()) {
        MsgUyar(objection);
        approval = !approval.AsBoolean();
        return;
    }
    assignIfPresent(approval.dataSet(), QString(approval.FieldName()).replace("APPROVE", "APPROVEEMPLOYEE"),
                    approval.AsBoolean() ? session().EmployeeId : 0);
}

} // namespace kavrel
