/*
 * Answers the requests around a user's account, from logging in and registering to the
 * questionnaire and the profile picture. The handlers that take input check it first and answer
 * 422 with messages keyed by field name, so a refused request stores nothing. Stored accounts are
 * reached through services.users or withAccount, and slow work such as password hashing is done
 * before the table is opened for editing. Log-in and registration end the same way, with a new
 * token and the user's data in one answer.
 */
#include "demo/src/AccountRoutes.h"

#include <span>

#include "demo/src/Numbers.h"
#include "platform/pixels/JpegDecoder.h"

namespace demo {

namespace {

// Text of nothing but white space becomes "", so the callers' checks for empty fields catch it
// too. Inner spaces stay: two spaces, "a b" and a newline give first 2 and last 4, so three
// characters are kept.
std::string trimmed(const std::string& text) {
    auto first = text.find_first_not_of(" \t\r\n");
    if (first == std::string::npos) return "";
    auto last = text.find_last_not_of(" \t\r\n");
    return text.substr(first, last - first + 1);
}

Answer invalid(Json errors) {
    return Answer::error(422, "The given data was invalid.", std::move(errors));
}

// The shared reply of login and registerAccount. Flags go out as 1 or 0 instead of true or false,
// and an account without an avatar gets an empty "src" instead of a picture address.
Json loginAnswer(DemoServices& services, const Account& account, const std::string& token) {
    Json image{{"src", account.avatar.empty() ? "" : services.writer.pictureUrl(account.avatar)}};
    return Json{{"token", token},
                {"user", Json{{"id", account.id},
                              {"name", account.name},
                              {"image", image},
                              {"buyer_questions_answered", account.buyerQuestionsAnswered ? 1 : 0},
                              {"did_answer", account.didAnswer ? 1 : 0}}}};
}

// Adds at most one message and leaves errors untouched for a valid address, so callers can go on
// collecting and test errors.empty() once at the end.
void checkEmail(const std::string& email, Json& errors) {
    if (email.empty())
        errors["email"] = Json::array({"The e-mail is required."});
    else if (!AccountRoutes::isEmailAddress(email))
        errors["email"] = Json::array({"The e-mail must be a valid e-mail address."});
}

Answer login(DemoServices& services, RequestContext& request) {
    std::string email = trimmed(request.variableOr("email", ""));
    // The password is taken as typed, without trimming, here and in registerAccount; the two must
    // agree or a password with outer spaces would no longer match its hash.
    std::string password = request.variableOr("password", "");
    Json errors = Json::object();
    checkEmail(email, errors);
    if (password.empty()) errors["password"] = Json::array({"The password is required."});
    if (!errors.empty()) return invalid(errors);

    // The slow hash runs outside the lock, on a copy.
    auto found = services.users.read([&](const UserTable& table) -> std::optional<Account> {
        // findByEmail reports 0 for an address nobody uses, so 0 can't serve as an account id.
        int id = UserStore::findByEmail(table, email);
        if (!id) return std::nullopt;
        return table.accounts.at(id);
    });
    // An unknown address and a wrong password share one answer, so the message doesn't tell which
    // of them was wrong.
    if (!found || !found->password.matches(password))
        return Answer::error(401, "Wrong e-mail or password.");
    std::string token = services.users.issueToken(found->id);
    return Answer::json(loginAnswer(services, *found, token));
}

Answer registerAccount(DemoServices& services, RequestContext& request) {
    std::string name = trimmed(request.variableOr("name", ""));
    std::string email = trimmed(request.variableOr("email", ""));
    std::string password = request.variableOr("password", "");
    Json errors = Json::object();
    checkEmail(email, errors);
    // This early look gives the user a quick answer, but another request can still take the
    // address before the edit below, which therefore looks again.
    bool taken = services.users.read(
        [&](const UserTable& table) { return UserStore::findByEmail(table, email) != 0; });
    // At this point errors can hold only an e-mail problem, so the test keeps this message from
    // replacing the one about a missing or malformed address.
    if (errors.empty() && taken)
        errors["email"] = Json::array({"The e-mail has already been taken.", "Try logging in."});
    if (name.empty()) errors["name"] = Json::array({"The name is required."});
    // The message spells out the limit, so it has to change together with kMinimumPasswordLength.
    if (password.size() < AccountRoutes::kMinimumPasswordLength)
        errors["password"] = Json::array({"The password must be at least 6 characters."});
    if (!errors.empty()) return invalid(errors);

    // Hashing is slow, so it happens before the edit and the callback only copies the finished
    // hash.
    PasswordHash hash = PasswordHash::make(password);
    auto created = services.users.edit([&](UserTable& table) -> std::optional<Account> {
        // The check and the insertion share one edit callback, which is what keeps two requests
        // from both registering the address.
        if (UserStore::findByEmail(table, email)) return std::nullopt;  // lost a race
        Account account;
        account.id = table.nextUserId++;
        account.name = name;
        account.email = email;
        account.password = hash;
        table.accounts[account.id] = account;
        return account;
    });
    // The token is issued only past this point, so a request that lost the race gets none.
    if (!created)
        return invalid(Json{{"email", Json::array({"The e-mail has already been taken."})}});
    std::string token = services.users.issueToken(created->id);
    return Answer::json(loginAnswer(services, *created, token));
}

// The same answer whether or not an account uses the address, so that nobody can probe for
// accounts through it.
Answer recover(DemoServices& services, RequestContext& request) {
    std::string email = trimmed(request.variableOr("email", ""));
    Json errors = Json::object();
    checkEmail(email, errors);
    if (!errors.empty()) return invalid(errors);
    return Answer::json(Json{{"success", true}});
}

Answer quizzes(DemoServices& services, RequestContext&) {
    // A copy of its own, since the loops below overwrite the picture names with addresses and the
    // catalogue has to keep the names.
    Json answer = services.catalogue->quizzes();
    for (Json& question : answer["questions"])
        for (Json& choice : question["answers"])
            if (!choice["image"].get<std::string>().empty())
                choice["image"] = services.writer.pictureUrl(choice["image"].get<std::string>());
    return Answer::json(answer);
}

// The id of a "questions[<id>]" field name.
std::optional<int> questionOf(std::string_view name) {
    constexpr std::string_view kStart = "questions[";
    // The start is 10 characters, so a name needs at least 12: "questions[]" has 11 and is turned
    // down, while "questions[7]" passes and leaves the single digit "7".
    if (name.size() <= kStart.size() + 1 || name.substr(0, kStart.size()) != kStart ||
        name.back() != ']')
        return std::nullopt;
    std::string_view digits = name.substr(kStart.size(), name.size() - kStart.size() - 1);
    for (char c : digits)
        if (c < '0' || c > '9') return std::nullopt;
    // The -1 matters to saveAnswers: it skips a field for which there is no id, but reports an
    // error for an id that no question has.
    return Numbers::parseInt(digits).value_or(-1);  // too large: no question has it
}

// "questions[<id>]" = an answer id, or several joined by "," for a multiple choice.
Answer saveAnswers(DemoServices& services, RequestContext& request) {
    if (request.isGuest()) return Answer::loginNeeded();
    // Accepted answers wait here until every field has been checked, so one bad field keeps the
    // whole form from being saved. If a question comes twice, the later valid value wins.
    std::map<int, std::string> answers;
    Json errors = Json::object();
    for (const auto& [name, value] : request.formPairs()) {
        auto questionId = questionOf(name);
        if (!questionId) continue;
        const Json* question = nullptr;
        // The pointer is used after this loop has ended, so it relies on quizzes() handing out a
        // reference to lasting data and not a temporary.
        for (const Json& candidate : services.catalogue->quizzes().at("questions"))
            if (candidate.at("id").get<int>() == *questionId) question = &candidate;
        bool valid = question != nullptr && !value.empty();
        std::size_t start = 0;
        int chosen = 0;
        // Takes the value apart at its commas and stops at the first unknown id. For "3,5" the
        // pieces start at 0 and 2, then start becomes 4, past the size of 3. With <= a trailing
        // comma yields one more, empty piece that is checked as well.
        while (valid && start <= value.size()) {
            std::size_t end = value.find(',', start);
            if (end == std::string::npos) end = value.size();
            auto id = Numbers::parseInt(std::string_view(value).substr(start, end - start));
            bool known = false;
            for (const Json& choice : question->at("answers"))
                known = known || (id && choice.at("id").get<int>() == *id);
            valid = known;
            ++chosen;
            start = end + 1;
        }
        // Several ids are accepted only where the question allows a multiple choice.
        if (valid && chosen > 1 && !question->at("multiple").get<bool>()) valid = false;
        if (!valid)
            errors[name] = Json::array({"The answer is not one of the question's answers."});
        else
            answers[*questionId] = value;
    }
    if (!errors.empty()) return invalid(errors);
    // New answers are merged into the stored ones: a question missing from this form keeps its
    // earlier answer. The value is stored as received, commas included.
    return withAccount(services, request, [&](Account& account, UserTable&) {
        for (const auto& [question, value] : answers)
            account.tasteAnswers[question] = value;
        account.didAnswer = true;
        return Answer::ok();
    });
}

Answer uploadAvatar(DemoServices& services, RequestContext& request) {
    if (request.isGuest()) return Answer::loginNeeded();
    const RequestContext::Part* avatar = request.part("avatar");
    auto refuse = [](const std::string& problem) {
        return Answer::error(422, "Upload failed", Json{{"avatar", Json::array({problem})}});
    };
    if (!avatar || avatar->content.empty()) return refuse("The avatar is required.");
    if (avatar->content.size() > AccountRoutes::kMaximumAvatarBytes) return refuse("Max 5 MB.");
    int width = 0, height = 0;
    // A view of the uploaded bytes, not a copy; it is valid only as long as the request's part.
    auto bytes = std::span(reinterpret_cast<const std::uint8_t*>(avatar->content.data()),
                           avatar->content.size());
    // The first three bytes are the start of a JPEG file. Content shorter than that compares
    // unequal and is refused before the decoder sees it. The size read is not used; only whether
    // the header can be read counts.
    if (avatar->content.compare(0, 3, "\xFF\xD8\xFF") != 0 ||
        !platform::JpegDecoder::readSize(bytes, width, height))
        return refuse("The avatar must be a JPEG image.");
    return withAccount(services, request, [&](Account& account, UserTable& table) {
        // The counter is kept in the account and only goes up, so a name is not reused: after
        // version 1 the ending is "-v2.jpg".
        ++account.avatarVersion;
        std::string ending = "-v";
        ending += std::to_string(account.avatarVersion);
        ending += ".jpg";
        // The new picture replaces the last one; its new name makes the app fetch it again.
        table.uploads.erase(account.avatar);
        // The erase above needs the old name, so the field may be overwritten only after it.
        account.avatar = RecordWriter::pictureName("u", account.id, ending);
        table.uploads[account.avatar] = avatar->content;
        return Answer::json(
            Json{{"code", 200}, {"data", services.writer.pictureUrl(account.avatar)}});
    });
}

}  // namespace

// One "@" between a name and a domain with a dot inside it, no spaces. A single pass: a
// backtracking pattern recursed once per character and ran out of stack on long fields.
bool AccountRoutes::isEmailAddress(const std::string& text) {
    auto at = text.find('@');
    // Refuses a text with no "@", with nothing before it, or with a second one.
    if (at == 0 || at == std::string::npos || text.find('@', at + 1) != std::string::npos)
        return false;
    // The range from tab to carriage return also covers newline, vertical tab and form feed.
    for (char c : text)
        if (c == ' ' || (c >= '\t' && c <= '\r')) return false;
    std::string_view domain = std::string_view(text).substr(at + 1);
    auto dot = domain.find('.', 1);
    return dot != std::string_view::npos && dot + 1 < domain.size();
}

// saveAnswers and uploadAvatar turn guests away themselves; the other four handlers work without a
// signed-in user.
void AccountRoutes::add(Router& router, DemoServices& services) {
    router.add(Method::Post, "/login", "register/login", bind(services, login));
    router.add(Method::Post, "/register", "register/register", bind(services, registerAccount));
    router.add(Method::Post, "/password/recover", "register/recover", bind(services, recover));
    router.add(Method::Get, "/quizzes", "register/quizzes", bind(services, quizzes));
    router.add(Method::Post, "/quizzes/answers", "register/answers", bind(services, saveAnswers));
    router.add(Method::Post, "/me/avatar", "profile/avatar-upload", bind(services, uploadAvatar),
               {"register/flow/avatar-upload"});
}

}  // namespace demo
