#pragma once

#include "platform/data/data_source.h"

namespace kavrel {

/// Follows a data source for an edit or a grid.
class DataLink final : public DataObserver {
public:
    DataLink(std::function<void(Change, Field*)> changed, std::function<void()> flush)
        : changed_(std::move(changed)), flush_(std::move(flush)) {}
    ~DataLink() { setSource(nullptr); }

    TupDataSource* source() const { return source_; }
    DataSet* dataSet() const { return source_ ? source_->dataSet() : nullptr; }

    void setSource(TupDataSource* source) {
        if (source_)
            source_->removeObserver(*this);
        source_ = source;
        if (source)
            source->addObserver(*this);
    }

private:
    void dataChanged(Change change, Field* field) override { changed_(change, field); }
    void flushEdit() override { flush_(); }
    void dataSetDestroyed() override { source_ = nullptr; }

    Watched<TupDataSource> source_;
    std::function<void(Change, Field*)> changed_;
    std::function<void()> flush_;
};

} // namespace kavrel
