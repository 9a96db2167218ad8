/*
 * Checks the accounts of the demo server over HTTP: registration, login, recovery, tokens, avatars
 * and the two questionnaires. Requests go through the DemoTest fixture, and effects are read back
 * from later answers, the request log and the state view. Ann is user 42 and Sam is user 43. Exact
 * ids and file names in the expectations depend on the state a test starts from, and the requests
 * within a test build on each other, so their order matters.
 */
#include "tests/demo/DemoTest.h"

namespace demo::testing {
namespace {

class AccountTest : public DemoTest {};

TEST_F(AccountTest, RegistrationMakesAnAccountThatCanLogIn) {
    Json answer = json(
        post("/api/register/",
             {{"name", "Noor Vance"}, {"email", "Noor@Example.org"}, {"password", "sketchbook"}}));
    // The exact id depends on the users that exist before the request, so another seeded account
    // may shift it.
    EXPECT_EQ(answer["user"]["id"], 44);
    EXPECT_EQ(answer["user"]["did_answer"], 0);
    EXPECT_EQ(answer["user"]["buyer_questions_answered"], 0);
    EXPECT_EQ(answer["user"]["image"]["src"], "");
    std::string token = answer["token"].get<std::string>();
    EXPECT_TRUE(RequestContext::looksLikeToken(token));
    // The profile gives a missing picture as null, while the registration answer above has an
    // image object with an empty src. Both forms are pinned down.
    EXPECT_EQ(json(get("/api/me/?page=1&token=" + token))["data"]["image"], nullptr);

    // E-mail addresses match whatever the case.
    EXPECT_FALSE(login("noor@example.ORG", "sketchbook").empty());
    // The address differs from the registered one only in case, which is enough to count as taken.
    auto again = post("/api/register/",
                      {{"name", "Noor"}, {"email", "noor@example.org"}, {"password", "another1"}});
    EXPECT_EQ(again->status, 422);
    EXPECT_EQ(json(again)["errors"]["email"][0], "The e-mail has already been taken.");
}

TEST_F(AccountTest, RefusedLoginsAndRegistrationsSayWhy) {
    struct Case {
        std::string target;
        Form form;
        int status;
        // Compared element by element, so the names must stand in the order in which the answer's
        // errors are iterated.
        std::vector<std::string> errorFields;
    };
    // A wrong password and an unknown address get the same 401 without error fields, so the answer
    // does not tell which of the two was wrong.
    const std::vector<Case> cases{
        {"/api/login/", {{"email", "ann@example.org"}, {"password", "gallery43"}}, 401, {}},
        {"/api/login/", {{"email", "nobody@example.org"}, {"password", "gallery42"}}, 401, {}},
        {"/api/login/", {{"email", "E-MAIL"}, {"password", ""}}, 422, {"email", "password"}},
        {"/api/register/",
         {{"name", ""}, {"email", "x@example.org"}, {"password", "longenough"}},
         422,
         {"name"}},
        {"/api/register/",
         {{"name", "X"}, {"email", "x@example.org"}, {"password", "short"}},
         422,
         {"password"}},
        {"/api/register/",
         {{"name", "X"}, {"email", "not-an-address"}, {"password", "longenough"}},
         422,
         {"email"}},
        {"/api/password/recover/", {{"email", ""}}, 422, {"email"}},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.target + " " + test.form[0].second);
        auto result = post(test.target, test.form);
        // A failed transfer leaves the result empty, and reading it below would be undefined.
        ASSERT_TRUE(result);
        EXPECT_EQ(result->status, test.status);
        // Refusals must carry the version header as well.
        EXPECT_EQ(result->get_header_value("application-version"), "1.0.9");
        Json body = json(result);
        EXPECT_FALSE(body.contains("token"));
        std::vector<std::string> fields;
        // An answer without "errors" yields an empty object and so an empty list, which is what
        // the 401 rows expect.
        Json errors = body.value("errors", Json::object());
        for (const auto& [field, messages] : errors.items())
            fields.push_back(field);
        EXPECT_EQ(fields, test.errorFields);
    }
}

TEST_F(AccountTest, RecoveryDoesNotTellWhetherAnAccountExists) {
    auto known = post("/api/password/recover/", {{"email", "ann@example.org"}});
    auto unknown = post("/api/password/recover/", {{"email", "nobody@example.org"}});
    EXPECT_EQ(known->status, 200);
    // The whole bodies are compared, so any difference in wording between the two cases fails.
    EXPECT_EQ(known->body, unknown->body);
    EXPECT_EQ(json(known)["success"], true);
}

TEST_F(AccountTest, SecretsNeverReachTheLogOrTheStateView) {
    std::string ann = annToken();
    get("/api/me/?page=1&token=" + ann);
    // The token travels in the query above and in the form here, so both ways into the log are
    // covered.
    post("/api/exhibits/101/like/", {{"token", ann}});
    // Searching the dumped text covers every field of every entry, wherever a secret might turn
    // up.
    std::string log = logEntries().dump();
    EXPECT_EQ(log.find(ann), std::string::npos);
    EXPECT_EQ(log.find("gallery42"), std::string::npos);
    // The mask must be there, which rules out that the searches above passed only because the log
    // was empty.
    EXPECT_NE(log.find("***"), std::string::npos);
    std::string view = userState(42).dump();
    EXPECT_EQ(view.find("gallery42"), std::string::npos);
    EXPECT_EQ(view.find(ann), std::string::npos);
}

TEST_F(AccountTest, TheTokenComesFromTheFormThenTheQueryAndAMismatchIsFlagged) {
    std::string ann = annToken(), sam = samToken();
    struct Case {
        std::string target;
        Form form;
        Json user;
        Json sources;
        bool mismatch;
    };
    // In the first row the form's token beats the query's. In the second the query has two tokens:
    // the last one, Ann's, decides the user, and the difference is still flagged. An empty form
    // token counts as a source but names no user. The last row spells out Json::array() because
    // empty braces would make null.
    const std::vector<Case> cases{
        {"/api/exhibits/101/like/?token=" + sam, {{"token", ann}}, 42, {"form", "query"}, true},
        {"/api/exhibits/101/like/?token=" + sam + "&token=" + ann, {}, 42, {"query"}, true},
        {"/api/exhibits/101/like/?token=" + ann, {{"token", ann}}, 42, {"form", "query"}, false},
        {"/api/exhibits/101/like/", {{"token", ""}}, nullptr, {"form"}, false},
        {"/api/exhibits/101/like/", {}, nullptr, Json::array(), false},
    };
    for (const Case& test : cases) {
        post(test.target, test.form);
        // The entry of the request just sent, so it has to be read before the next post.
        Json entry = logEntries().back();
        EXPECT_EQ(entry["user"], test.user) << test.target;
        EXPECT_EQ(entry["token_sources"], test.sources) << test.target;
        EXPECT_EQ(entry["token_mismatch"], test.mismatch) << test.target;
    }
}

TEST_F(AccountTest, ResetRestoresTheSeedAndForgetsTokens) {
    std::string ann = annToken();
    post("/api/exhibits/103/like/", {{"token", ann}});
    post("/api/me/maps/", {{"token", ann}, {"title", "Gone soon"}});
    // The checks below mean nothing without a reset, so a failure stops the test.
    ASSERT_EQ(post("/__demo/reset")->status, 200);
    EXPECT_TRUE(logEntries().empty());
    // The old token is refused, so a new one is fetched for the remaining checks.
    EXPECT_EQ(get("/api/me/?page=1&token=" + ann)->status, 401);
    std::string fresh = annToken();
    // The like given above is undone, and the map added above is missing from the list below.
    EXPECT_EQ(exhibitRecord(103, fresh)["liked"], 0);
    EXPECT_EQ(dataIds("/api/me/maps/?token=" + fresh), (std::vector<int>{10, 11, 12}));
}

TEST_F(AccountTest, AnUploadedAvatarIsServedBackAndShownInTheProfile) {
    std::string ann = annToken();
    // A picture the server itself hands out serves as the upload, which gives the test real JPEG
    // bytes.
    auto picture = get("/img/a501.jpg");
    ASSERT_EQ(picture->status, 200);
    // The parts are name, content, file name and content type; a plain form field leaves the last
    // two empty.
    httplib::MultipartFormDataItems items{
        {"avatar", picture->body, "cam-img-2025-5-3-9-5-3.jpg", "image/jpeg"},
        {"token", ann, "", ""},
    };
    Json answer = json(client_->Post("/api/me/avatar/", items));
    std::string url = answer["data"].get<std::string>();
    // The answer holds an absolute URL, so the expectation is built on the running server's base.
    // The upload answer, the profile and the login must all give this same URL.
    std::string expected = server().baseUrl() + "/img/u42-v2.jpg";
    EXPECT_EQ(url, expected);
    EXPECT_EQ(get("/img/u42-v2.jpg")->body, picture->body);
    EXPECT_EQ(json(get("/api/me/?page=1&token=" + ann))["data"]["image"]["src"], expected);
    EXPECT_EQ(json(post("/api/login/", {{"email", "ann@example.org"},
                                        {"password", "gallery42"}}))["user"]["image"]["src"],
              expected);

    struct Refused {
        httplib::MultipartFormDataItems items;
        int status;
        std::string problem;
    };
    // The first row has a JPEG name and type but other bytes, so the content itself must be
    // examined. The last row has a good picture and an empty token; its empty problem text skips
    // the message check.
    const std::vector<Refused> refused{
        {{{"avatar", "GIF89a not a jpeg", "a.jpg", "image/jpeg"}, {"token", ann, "", ""}},
         422,
         "The avatar must be a JPEG image."},
        {{{"token", ann, "", ""}}, 422, "The avatar is required."},
        {{{"avatar", picture->body, "a.jpg", "image/jpeg"}, {"token", "", "", ""}}, 401, ""},
    };
    for (const Refused& test : refused) {
        auto result = client_->Post("/api/me/avatar/", test.items);
        ASSERT_TRUE(result);
        EXPECT_EQ(result->status, test.status);
        if (!test.problem.empty()) {
            EXPECT_EQ(json(result)["errors"]["avatar"][0], test.problem);
        }
    }
}

TEST_F(AccountTest, TasteAnswersMarkTheQuestionnaireDone) {
    std::string sam = samToken();
    auto bad = post("/api/quizzes/answers/",
                    {{"token", sam}, {"questions[1]", "11,12"}, {"questions[2]", "99"}});
    EXPECT_EQ(bad->status, 422);  // one answer for a single choice, and an unknown answer
    // A refused post must not mark the questionnaire as done.
    EXPECT_EQ(userState(43)["did_answer"], 0);

    ASSERT_EQ(post("/api/quizzes/answers/", {{"token", sam},
                                             {"questions[1]", "11"},
                                             {"questions[2]", "22,21"},
                                             {"questions[3]", "32"}})
                  ->status,
              200);
    // The answers "22,21" come back in the order sent, not sorted.
    EXPECT_EQ(userState(43)["taste_answers"], Json::parse(R"({"1":"11","2":"22,21","3":"32"})"));
    EXPECT_EQ(json(post("/api/login/", {{"email", "sam@example.org"},
                                        {"password", "gallery43"}}))["user"]["did_answer"],
              1);
}

TEST_F(AccountTest, BuyerQuestionsRunThroughFollowUpsToTheEnd) {
    std::string sam = samToken();
    std::string questions = "/api/buyerquestions?token=" + sam;
    // The token goes in the query and the choice in the form. Only the parsed body is returned, so
    // statuses are checked with direct posts.
    auto answer = [&](int question, const std::string& choice) {
        return json(post("/api/buyerquestions/" + std::to_string(question) + "?token=" + sam,
                         {{"answer", choice}}));
    };
    EXPECT_EQ(json(get(questions))["questions"].size(), 3u);
    // Choice 21 is accepted for question 2 further down, but question 1 refuses it with 422. A
    // question that does not exist gives 404 instead.
    EXPECT_EQ(post("/api/buyerquestions/1?token=" + sam, {{"answer", "21"}})->status, 422);
    EXPECT_EQ(post("/api/buyerquestions/77?token=" + sam, {{"answer", "1"}})->status, 404);

    // Choice 12 opens one follow-up, question 101, which is answered before the main questions go
    // on.
    Json followUps = answer(1, "12")["data"];  // as a gift
    ASSERT_EQ(followUps.size(), 1u);
    EXPECT_EQ(followUps[0]["id"], 101);
    // Comparing the whole object also shows that no message comes before the last question.
    EXPECT_EQ(answer(101, "1011"), Json::parse(R"({"data":[]})"));
    EXPECT_EQ(answer(2, "21"), Json::parse(R"({"data":[]})"));
    Json last = answer(3, "33");
    EXPECT_EQ(last["data"], Json::array());
    EXPECT_EQ(last["message"], "<b>Thank you!</b><br>A gallery advisor may contact you.");

    ASSERT_EQ(post("/api/buyerquestions/finish?token=" + sam, {{"buyer_questions_answered", "1"}})
                  ->status,
              200);
    // Once finished, the body is a bare empty array, no longer an object with "questions".
    EXPECT_EQ(get(questions)->body, "[]");
    EXPECT_EQ(
        json(post("/api/login/", {{"email", "sam@example.org"},
                                  {"password", "gallery43"}}))["user"]["buyer_questions_answered"],
        1);
}

}  // namespace
}  // namespace demo::testing
