/*
 * Leads a signed-in user through a tree of buyer questions and records the progress in the
 * account. The questions handler sends the top-level questions, setAnswer stores one answer and
 * returns its follow-ups or, once nothing is open, the final message, and finish marks the
 * questionnaire as done. The tree comes from the catalogue and is only read; answers, asked
 * follow-ups and the finished flags are written to the account inside withAccount.
 */
#include "demo/src/PurchaseRoutes.h"

#include <algorithm>

#include "demo/src/Numbers.h"

namespace demo {

namespace {

// Searches the top-level questions first and then the follow-up lists, so setAnswer can take an id
// from either level. The pointer refers into the tree.
const Question* findQuestion(const BuyerQuestionTree& tree, int id) {
    for (const Question& question : tree.questions)
        if (question.id == id) return &question;
    for (const auto& [answer, list] : tree.followUps)
        for (const Question& question : list)
            if (question.id == id) return &question;
    return nullptr;
}

// Null means that the answer leads to no further questions, which is what sends setAnswer on to
// its completion check.
const std::vector<Question>* followUpsOf(const BuyerQuestionTree& tree, int answer) {
    for (const auto& [chosen, list] : tree.followUps)
        if (chosen == answer) return &list;
    return nullptr;
}

Answer questions(DemoServices& services, RequestContext& request) {
    return withAccount(services, request, [&](Account& account, UserTable&) {
        // A user who has finished gets a bare empty array; otherwise the reply is an object with a
        // "questions" list.
        if (account.buyerQuestionsAnswered) return Answer::json(Json::array());
        Json list = Json::array();
        for (const Question& question : services.catalogue->buyerQuestions().questions)
            list.push_back(question.record);
        return Answer::json(Json{{"questions", list}});
    });
}

Answer setAnswer(DemoServices& services, RequestContext& request) {
    if (request.isGuest()) return Answer::loginNeeded();
    const BuyerQuestionTree& tree = services.catalogue->buyerQuestions();
    auto id = Numbers::parseInt(request.capture(0));
    const Question* question = id ? findQuestion(tree, *id) : nullptr;
    if (!question) return Answer::notFound("No such question.");
    auto answer = Numbers::parseInt(request.variableOr("answer", ""));
    const auto& choices = question->answerIds;
    // The answer must be one of this question's own answerIds; an id that belongs to another
    // question gets 422 and nothing is stored.
    if (!answer || std::find(choices.begin(), choices.end(), *answer) == choices.end())
        return Answer::error(422, "Please choose an answer.");

    return withAccount(services, request, [&](Account& account, UserTable&) {
        BuyerProgress& progress = account.buyer;
        // Answering the same question again replaces the earlier choice.
        progress.answers[question->id] = *answer;
        if (const auto* followUps = followUpsOf(tree, *answer)) {
            Json list = Json::array();
            for (const Question& next : *followUps) {
                // Remembering the follow-up makes it count as open in the completion check of
                // later requests.
                progress.asked.insert(next.id);
                list.push_back(next.record);
            }
            return Answer::json(Json{{"data", list}});
        }
        // Complete means that the top-level questions and the follow-ups asked so far have
        // answers. With top questions 1 and 2, and follow-up 5 opened by the answer to 1,
        // answering 1 and 2 still gives no message; answering 5 then does.
        bool complete = true;
        for (const Question& top : tree.questions)
            complete = complete && progress.answers.count(top.id);
        for (int asked : progress.asked)
            complete = complete && progress.answers.count(asked);
        if (!complete) return Answer::json(Json{{"data", Json::array()}});
        return Answer::json(Json{{"data", Json::array()}, {"message", tree.finalMessage}});
    });
}

Answer finish(DemoServices& services, RequestContext& request) {
    if (request.isGuest()) return Answer::loginNeeded();
    // The comparison is on the exact text, so "true" or "01" is refused like an absent value.
    if (request.variableOr("buyer_questions_answered", "") != "1")
        return Answer::error(
            422, "The given data was invalid.",
            Json{{"buyer_questions_answered", Json::array({"The value must be 1."})}});
    return withAccount(services, request, [](Account& account, UserTable&) {
        account.buyer.finished = true;
        // This is the flag that makes the questions handler return an empty array from now on.
        account.buyerQuestionsAnswered = true;
        return Answer::ok();
    });
}

}  // namespace

void PurchaseRoutes::add(Router& router, DemoServices& services) {
    router.add(Method::Get, "/buyerquestions", "purchases/get-questions",
               bind(services, questions));
    router.add(Method::Post, "/buyerquestions/finish", "purchases/fix-answers",
               bind(services, finish));
    router.add(Method::Post, "/buyerquestions/(\\d+)", "purchases/set-answer",
               bind(services, setAnswer));
}

}  // namespace demo
