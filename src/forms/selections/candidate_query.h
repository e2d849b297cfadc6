#pragma once

#include <QDateTime>

namespace kavrel {

class TupQuery;

/// Opens the source query of a selection window with those of its parameters that it has: :QACTID, :QTT, :QCID,
/// :QCPID, :QTD (today unless given) and :QTDBAS (30 days before that).
void openCandidates(TupQuery& query, int ACTID, int TRANSTYPE, QDateTime TRANSDATE);

} // namespace kavrel
