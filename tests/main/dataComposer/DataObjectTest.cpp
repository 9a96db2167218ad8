/*
 * Pins down the order in which a DataObject tree hands out its questions. Nodes are added as
 * shared pointers under a root, getCurrent reads the question now being asked and goNext moves on,
 * so a walk alternates between the two. Follow-ups take over from their parent as soon as they are
 * added, with no goNext in between, and the parent is not asked again. The table drives walks that
 * can grow while they run; the single tests build their tree first.
 */
#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include "main/lx/dataComposer/DataObject.h"

using dataComposer::DataObject;

namespace {

std::shared_ptr<DataObject> node(int id) {
    QuizQuestion question;
    question.id = id;
    return std::make_shared<DataObject>(question);
}

// Turns a null current into the word the walks use, so that "=none" and "=5" are compared the same
// way.
std::string currentOf(DataObject& root) {
    DataObject* current = root.getCurrent();
    return current ? std::to_string(current->getQuestionID()) : "none";
}

// A walk over the tree, one word per step:
//   "=5"      the current question is 5 ("=none": nothing is current)
//   "+" / "-" goNext answers true / false
//   "<7,8"    follow-ups 7 and 8 are added under the current question
struct TreeCase {
    const char* name;
    std::vector<int> questions;
    const char* walk;
};

void PrintTo(const TreeCase& row, std::ostream* out) {
    *out << row.name;
}

class QuestionTree : public ::testing::TestWithParam<TreeCase> {};

TEST_P(QuestionTree, WalksDepthFirst) {
    DataObject root;
    for (int id : GetParam().questions)
        root.add(node(id));
    std::istringstream words(GetParam().walk);
    std::string word;
    while (words >> word) {
        SCOPED_TRACE(word);
        if (word[0] == '=') {
            EXPECT_EQ(currentOf(root), word.substr(1));
        } else if (word == "+" || word == "-") {
            EXPECT_EQ(root.goNext(), word == "+");
        } else if (word[0] == '<') {
            DataObject* current = root.getCurrent();
            // A '<' needs a current question to hang its ids on; stopping here keeps a misplaced
            // one from dereferencing null.
            ASSERT_NE(current, nullptr);
            std::istringstream ids(word.substr(1));
            std::string id;
            while (std::getline(ids, id, ','))
                current->add(node(std::stoi(id)));
        }
    }
}

// In ThreeLevels, 21 and 22 go under 11 while 12 still waits, so the walk finishes that branch,
// climbs back to 12 and then leaves for 2. A goNext that answers false has also used up the last
// question, which is why "=none" follows a "-".
INSTANTIATE_TEST_SUITE_P(
    Trees, QuestionTree,
    ::testing::Values(
        TreeCase{"EmptyRoot", {}, "=none - =none -"},
        TreeCase{"OneQuestion", {1}, "=1 - =none - =none"},
        TreeCase{"TwoQuestionsNoFollowUps", {1, 2}, "=1 + =2 - =none"},
        TreeCase{"FollowUpsBeforeTheNextQuestion", {1, 2}, "=1 <11,12 =11 + =12 + =2 - =none"},
        TreeCase{"ThreeLevels", {1, 2}, "=1 <11,12 =11 <21,22 =21 + =22 + =12 + =2 - =none"},
        TreeCase{"FollowUpsOfTheLastQuestion", {1, 2}, "=1 + =2 <21 =21 - =none"},
        TreeCase{"OneFollowUpThenTheNextQuestion", {1, 2}, "=1 <11 =11 + =2 - =none"},
        TreeCase{"FollowUpsOnAFollowUpAppendAfterIt", {1}, "=1 <11,12 =11 + =12 <21 =21 - =none"}),
    [](const auto& info) { return std::string(info.param.name); });

// Question 1 is missing from the order because its follow-ups were there before the walk began.
TEST(QuestionTreeNodes, FollowUpsAddedToAQuestionWithFollowUpsComeAfterThem) {
    DataObject root;
    auto q1 = node(1);
    root.add(q1);
    root.add(node(2));
    q1->add(node(11));
    q1->add(node(12));
    q1->add(node(13));
    std::vector<int> order;
    // Reads first and moves second, so the loop ends on the false goNext before a null current
    // could be read.
    do
        order.push_back(root.getCurrent()->getQuestionID());
    while (root.goNext());
    EXPECT_EQ(order, (std::vector<int>{11, 12, 13, 2}));
}

TEST(QuestionTreeNodes, AddingTheSameNodeTwiceLeavesOneChild) {
    DataObject root;
    auto q1 = node(1);
    root.add(q1);
    root.add(q1);
    root.add(node(2));
    ASSERT_NE(root.getIterator(), nullptr);
    // q1 counted once, plus question 2.
    EXPECT_EQ(root.getIterator()->getQuantity(), 2u);
    EXPECT_EQ(q1->getParent(), &root);
}

TEST(QuestionTreeNodes, RootIsMinusOneAndHasNoIteratorUntilTheFirstChild) {
    DataObject root;
    EXPECT_EQ(root.getQuestionID(), -1);
    EXPECT_FALSE(root.getData().has_value());
    EXPECT_EQ(root.getIterator(), nullptr);
    EXPECT_TRUE(root.isLeaf());
    auto q = node(42);
    root.add(q, "first");
    EXPECT_EQ(q->getQuestionID(), 42);
    EXPECT_EQ(q->getAnswerID(), -1);
    EXPECT_EQ(q->getName(), "first");
    EXPECT_FALSE(root.isLeaf());
    EXPECT_EQ(root.getIterator()->current(), q.get());
}

}  // namespace
