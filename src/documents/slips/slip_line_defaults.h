#pragma once

namespace kavrel {

class DataSet;

/// What the slip base gives every new line of its header, given to each line of a draft being saved that brings it
/// without: the header's transaction code (TRANSCODE), as the slip's save also gives a stored line with an empty one,
/// and the header's project (PROJECTID), where the header has one.
void giveLinesTheHeadersCodeAndProject(const DataSet& header, DataSet& lines);

} // namespace kavrel
