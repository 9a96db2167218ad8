#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "main/lx/dataComposer/DataIterator.h"
#include "main/lx/dataComposer/IComposerNode.h"
#include "main/lx/dataComposer/IDataObject.h"

namespace dataComposer {

// A node of the question tree with its question; the root has none.
class DataObject : public IDataObject, public IComposerNode {
public:
    explicit DataObject(std::optional<QuizQuestion> data = std::nullopt);

    int getQuestionID() const override { return data_ ? data_->id : -1; }
    void setAnswerID(int id) override { aid_ = id; }
    int getAnswerID() const override { return aid_; }
    const std::optional<QuizQuestion>& getData() const override { return data_; }

    // Only DataObject children are kept; any other node is ignored.
    void add(const std::shared_ptr<IComposerNode>& node,
             std::optional<std::string> name = std::nullopt) override;
    const std::optional<std::string>& getName() const override { return name_; }
    void setName(std::optional<std::string> name) override { name_ = std::move(name); }
    IComposerNode* getParent() const override { return parent_; }
    void setParent(IComposerNode* node) override { parent_ = node; }
    DataObject* getCurrent() override;
    bool goNext() override;
    DataIterator* getIterator() override { return iterator_.get(); }
    bool isLeaf() const override { return nodes_.empty(); }

private:
    bool parentNext();

    std::optional<QuizQuestion> data_;
    // Children keep a plain pointer up: the parent owns them.
    IComposerNode* parent_ = nullptr;
    int aid_ = -1;
    std::optional<std::string> name_;
    std::vector<std::shared_ptr<DataObject>> nodes_;
    std::unique_ptr<DataIterator> iterator_;
};

}  // namespace dataComposer
