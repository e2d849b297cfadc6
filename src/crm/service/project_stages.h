#pragma once

#include <QDateTime>
#include <QString>

#include <span>
#include <vector>

namespace kavrel {

/// A training that a deployment project is to give, as its definition says.
struct StageSource {
    int formTag = 0;
    int itemNo = 0;
    QString group;
    int minutes = 0;
    QString caption; ///< of the program function; a training without one is not planned
};

struct PlannedStage {
    StageSource source;
    QDateTime start, stop;
};

/// Lays the trainings one after the other into working hours from the start: not at weekends, not before nine, not
/// over the lunch hour, and a start after five moves to the next working morning.
std::vector<PlannedStage> planStages(QDateTime start, std::span<const StageSource> sources);

} // namespace kavrel
