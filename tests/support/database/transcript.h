#pragma once

#include "platform/sql/connection.h"

namespace kavrel {

/// Runs a batch and writes down what came of it: a line of tab-separated values for each row, NULL as NULL,
/// then "ERROR <number>: <text>" if it failed, which `failed` is then told. The texts of PRINT go to `messages`.
QStringList transcriptOf(sql::Connection& connection, const QString& batch, QStringList* messages = nullptr,
                         bool* failed = nullptr);

} // namespace kavrel
