#pragma once

#include <QString>
#include <vector>

/// Who approves which kind of document, in which order, in the log-on's company.
namespace kavrel {

struct Approver {
    int kind = 0;
    int levelNumber = 0;
    QString level;
    int employeeId = 0;
};

/// In the order in which they approve.
std::vector<Approver> readApprovers();
/// Replaces all of them. Within a level they approve in the given order.
void storeApprovers(const std::vector<Approver>& approvers);

/// The statement that lists the open documents of a kind that have reached the log-on's employee at a level: those
/// that the employee has approved, or those that wait. Raises unless the employee approves at that level.
QString documentsToApprove(int kind, const QString& level, bool approved);

/// Approves those of the documents that wait for the log-on's employee, and answers how many these were.
int approveDocuments(int kind, const QString& level, const std::vector<int>& documentIds);

} // namespace kavrel
