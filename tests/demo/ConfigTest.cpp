/*
 * Checks the app's XML configuration against the running demo server, in both directions:
 * templates must reach the route that lists their key, and routes must be reached by some
 * template. The fixture flattens the XML into key and value pairs, with keys in the form the
 * routes use. The tables of methods and sample ids supply what a template does not say, so that
 * each one can be sent as a real request. The request log then tells which route answered.
 */
#include <pugixml.hpp>

#include <map>
#include <set>

#include "demo/src/Router.h"
#include "tests/demo/DemoTest.h"

namespace demo::testing {
namespace {

// The configured server must start with this. The route test cuts it off and puts the test
// server's address in its place.
constexpr const char* kShippedServer = "http://127.0.0.1:8765";

struct Template {
    std::string key;    // "home/tabs/tab[1]", "map/tabs/tab@id" for an attribute
    std::string value;  // as written, "[server-url]" not yet replaced
};

// Element paths as the route keys name them: repeated siblings get "[index]".
void collect(const pugi::xml_node& node, const std::string& path, std::vector<Template>& out) {
    // Totals are counted before any key is built, so that a single tab stays "tab" while two
    // become "tab[0]" and "tab[1]".
    std::map<std::string, int> seen, total;
    for (const pugi::xml_node& child : node.children())
        if (child.type() == pugi::node_element) ++total[child.name()];
    for (const pugi::xml_node& child : node.children()) {
        if (child.type() != pugi::node_element) continue;
        std::string name = child.name();
        std::string key = path.empty() ? name : path + "/" + name;
        if (total[name] > 1) key += "[" + std::to_string(seen[name]++) + "]";
        std::string text = child.text().get();
        // Elements without text get no entry, whereas attributes are kept even when empty.
        if (!text.empty()) out.push_back({key, text});
        for (const pugi::xml_attribute& attribute : child.attributes())
            out.push_back({key + "@" + attribute.name(), attribute.value()});
        collect(child, key, out);
    }
}

class ConfigTest : public DemoTest {
protected:
    void SetUp() override {
        DemoTest::SetUp();
        auto loaded = document_.load_file(sourcePath("config/lx-config.xml").c_str());
        // A fatal failure here keeps the test body from running on an empty list.
        ASSERT_TRUE(loaded) << loaded.description() << " at offset " << loaded.offset;
        // Starting below the root keeps "app-config" out of the keys.
        collect(document_.child("app-config"), "", templates_);
    }

    // The first match wins. A missing key and an empty element both give "", so presence has to be
    // checked in the document.
    std::string value(const std::string& key) const {
        for (const Template& entry : templates_)
            if (entry.key == key) return entry.value;
        return "";
    }

    // The URL templates of our service: every value that starts at "[server-url]".
    std::vector<Template> serviceTemplates() const {
        std::vector<Template> out;
        // Searching backwards from position 0 can match only at the start, so values with the
        // placeholder further on are left out.
        for (const Template& entry : templates_)
            if (entry.value.rfind("[server-url]", 0) == 0) out.push_back(entry);
        return out;
    }

    pugi::xml_document document_;
    std::vector<Template> templates_;
};

// The method each template is requested with; GET for the rest.
const std::map<std::string, Method> kMethods{
    {"search-data/keyword-src", Method::Post},
    {"search-data/filter-src", Method::Post},
    {"exhibits/like-src", Method::Post},
    {"exhibits/unlike-src", Method::Post},
    {"exhibits/add-to-map-src", Method::Post},
    {"exhibits/remove-from-map-src", Method::Post},
    {"works-list/like-src", Method::Post},
    {"works-list/unlike-src", Method::Post},
    {"works-list/note-src", Method::Post},
    {"works-list/interested-src", Method::Post},
    {"gallery-info/visit-src", Method::Post},
    {"about/src", Method::Post},
    {"register/login", Method::Post},
    {"register/register", Method::Post},
    {"register/recover", Method::Post},
    {"register/answers", Method::Post},
    {"register/collect", Method::Post},
    {"register/flow/avatar-upload", Method::Post},
    {"profile/avatar-upload", Method::Post},
    {"map/create-map", Method::Post},
    {"map/delete-map", Method::Delete},
    {"map/add-exhibit", Method::Post},
    {"map/delete-exhibit", Method::Delete},
    {"tours/request", Method::Post},
    {"purchases/set-answer", Method::Post},
    {"purchases/fix-answers", Method::Post},
    {"settings/image-search-host", Method::Post},
};

// Sample ids by the key's section (the longest matching prefix wins).
const std::vector<std::pair<std::string, std::string>> kIds{
    {"home/points/point[0]", "101"},
    {"home/points/point[1]", "3"},
    {"home/points/point[2]", "501"},
    {"galleries", "3"},
    {"gallery-info", "3"},
    {"map/galleries", "3"},
    {"profile/my-galleries", "3"},
    {"register/collect", "3"},
    {"artists", "201"},
    {"exhibits", "101"},
    {"profile/my-exhibits", "101"},
    {"profile/my-tour", "101"},
    {"events", "701"},
    {"works-list", "501"},
    {"profile/my-works", "501"},
    {"search-info", "501"},
    {"map/delete-map", "12"},
    {"tours", "1"},
    {"tours/launch", "-1"},
};

// Prefixes are compared by characters, not by path parts: "galleries-near/src" matches "galleries"
// and gets 3. A key under "tours/launch" also matches "tours", but the longer prefix gives it -1.
// A key without a match gets 1.
std::string sampleId(const std::string& key) {
    std::string best, id = "1";
    for (const auto& [prefix, sample] : kIds)
        if (key.rfind(prefix, 0) == 0 && prefix.size() > best.size()) {
            best = prefix;
            id = sample;
        }
    return id;
}

// Replaces one occurrence and leaves text without the placeholder alone, so the caller can run the
// whole list over each template.
void replaceFirst(std::string& text, const std::string& from, const std::string& to) {
    auto at = text.find(from);
    if (at != std::string::npos) text.replace(at, from.size(), to);
}

int occurrences(const std::string& text, const std::string& what) {
    int count = 0;
    for (auto at = text.find(what); at != std::string::npos; at = text.find(what, at + 1))
        ++count;
    return count;
}

TEST_F(ConfigTest, TheServerIsTheDemoServerAndNoSecretIsWrittenIn) {
    EXPECT_EQ(value("server").rfind(kShippedServer, 0), 0u) << value("server");
    for (const char* secret :
         {"settings/image-search-token", "settings/recognition-key", "settings/recognition-secret",
          "settings/analytics-ios-key", "settings/analytics-android-key"}) {
        // Looked up in the document, because the empty value expected below would also come from a
        // missing element.
        EXPECT_TRUE(document_.first_element_by_path(("app-config/" + std::string(secret)).c_str()))
            << secret << " is not in the file";
        EXPECT_EQ(value(secret), "") << secret << " must stay empty in the file";
    }
}

TEST_F(ConfigTest, TemplatesKeepTheRulesTheirReadersRelyOn) {
    // A second occurrence would also stay in the URL of the route test, which replaces these
    // placeholders once.
    for (const Template& entry : serviceTemplates())
        for (const char* placeholder :
             {"[token]", "[id]", "[page]", "[lat]", "[lng]", "[long]", "[string]", "[map_id]",
              "[exhibit_id]", "[gallery_id]", "[question-id]"})
            EXPECT_LE(occurrences(entry.value, placeholder), 1) << entry.key << " " << placeholder;
    // These two must have no query part at all, not just no token.
    for (const char* key : {"map/exhibits/points-src", "map/galleries/points-src"}) {
        EXPECT_EQ(value(key).find('?'), std::string::npos) << key;
        EXPECT_EQ(value(key).find("[token]"), std::string::npos) << key;
    }
    for (const char* key : {"map/maps-list-map", "home/featured-exhibit", "selected-for-you/src"})
        EXPECT_EQ(value(key).find("[token]"), std::string::npos) << key;
    EXPECT_NE(value("map/maps-list-map").find("[map_id]"), std::string::npos);
    for (const char* placeholder : {"[lat]", "[lng]", "[token]"})
        EXPECT_NE(value("galleries-near/src").find(placeholder), std::string::npos) << placeholder;
    for (const char* key : {"purchases/set-answer", "purchases/fix-answers"})
        EXPECT_NE(value(key).find("[token]"), std::string::npos) << key;
    EXPECT_NE(value("map/tabs/tab").find("[long]"), std::string::npos);
    EXPECT_NE(value("calendar/gallery-src").find("[gallery_id]"), std::string::npos);
    for (const char* key : {"gallery-info/search-point-src", "galleries-list/point-src",
                            "home/points/point[1]", "map/galleries/point-src"}) {
        // Finds either character, so one "&" or one "<" is enough to fail.
        EXPECT_EQ(value(key).find_first_of("&<"), std::string::npos) << key;
        EXPECT_EQ(occurrences(value(key), "[id]"), 1) << key;
    }
    // This value does not start at "[server-url]", so serviceTemplates leaves it out and the route
    // test adds it by hand.
    EXPECT_EQ(value("gallery-info/point-src"), "[point-path]");
    EXPECT_FALSE(value("exhibits/add-to-map-src").empty());
}

TEST_F(ConfigTest, EveryTemplateResolvesToTheRouteOfItsKey) {
    std::string token = annToken();
    std::string server = value("server");
    // Keeps the path after the shipped address: a server value ending in ":8765/x" becomes
    // ":40123/x" on a test port of 40123. The call is qualified because the local string hides the
    // fixture's server().
    std::string base = "http://127.0.0.1:" + std::to_string(DemoTest::server().port()) +
                       server.substr(std::string(kShippedServer).size());
    // The log names only a route's own key, so this maps it to the template keys that the route
    // serves.
    std::map<std::string, std::vector<std::string>> routeKeys;
    for (const Router::Route& route : DemoTest::server().router().routes())
        routeKeys[route.key] = Router::keysOf(route);

    std::vector<Template> templates = serviceTemplates();
    templates.push_back({"gallery-info/point-src", "[point-path]"});
    // Keeps the loop from passing on an empty or badly shrunken list.
    ASSERT_GT(templates.size(), 60u);
    for (const Template& entry : templates) {
        SCOPED_TRACE(entry.key);
        std::string url = entry.value;
        // Noted before the replacements, which remove the placeholder.
        bool tokenInUrl = url.find("[token]") != std::string::npos;
        while (url.find("[server-url]") != std::string::npos)
            replaceFirst(url, "[server-url]", base);
        replaceFirst(url, "[point-path]", base + "/galleries/3/");
        replaceFirst(url, "[token]", token);
        replaceFirst(url, "[page]", "1");
        replaceFirst(url, "[id]", sampleId(entry.key));
        replaceFirst(url, "[lat]", "40.7465");
        replaceFirst(url, "[lng]", "-74.0052");
        replaceFirst(url, "[long]", "-74.0052");
        replaceFirst(url, "[string]", "light");
        replaceFirst(url, "[gallery_id]", "3");
        replaceFirst(url, "[map_id]", "10");
        replaceFirst(url, "[exhibit_id]", "101");
        replaceFirst(url, "[question-id]", "1");
        // A map tile of the demo city.
        replaceFirst(url, "{z}", "15");
        replaceFirst(url, "{x}", "9648");
        replaceFirst(url, "{y}", "12316");
        // This template gives only a host, so a path is added to make it a request.
        if (entry.key == "settings/image-search-host") url += "/v1/search";
        // Catches a placeholder that the list above does not know.
        EXPECT_EQ(url.find('['), std::string::npos) << "placeholder left in " << url;
        ASSERT_EQ(url.rfind("http://127.0.0.1:", 0), 0u) << url;
        std::string target = url.substr(url.find('/', std::string("http://").size()));

        auto method = kMethods.count(entry.key) ? kMethods.at(entry.key) : Method::Get;
        // Posts send the token in the form instead, whether or not the URL has one too.
        if (method != Method::Post && !tokenInUrl) {
            // The token rule: without "[token]" the token travels as a variable.
            char last = target.back();
            // "/a" gets "?token=", "/a?" gets "token=", and "/a?page=1" gets "&token=".
            target += target.find('?') == std::string::npos ? "?"
                      : (last == '?' || last == '&')        ? ""
                                                            : "&";
            target += "token=" + token;
        }
        auto result = method == Method::Get    ? get(target)
                      : method == Method::Post ? post(target, {{"token", token}})
                                               : remove(target);
        ASSERT_TRUE(result) << target;
        // Only 404 and 405 count as missing the route. Other refusals are fine, since the posts
        // carry nothing but a token.
        EXPECT_NE(result->status, 404) << target << " " << result->body;
        EXPECT_NE(result->status, 405) << target;

        if (entry.key == "settings/image-search-host") continue;
        // The last entry belongs to the request just sent.
        std::string route = logEntries().back()["route"].get<std::string>();
        // An unknown route gives an empty list here, and the search below then fails the test.
        const auto& keys = routeKeys[route];
        EXPECT_NE(std::find(keys.begin(), keys.end(), entry.key), keys.end())
            << target << " reached " << route;
    }
}

// The reverse of the test above: it finds routes that no template leads to. Only templates
// starting at "[server-url]" count.
TEST_F(ConfigTest, EveryRouteOfTheServiceIsReachedByATemplate) {
    std::set<std::string> keys;
    for (const Template& entry : serviceTemplates())
        keys.insert(entry.key);
    for (const Router::Route& route : DemoTest::server().router().routes()) {
        // These two routes are exempt from needing a template.
        if (route.key == "pictures" || route.key == "image-search") continue;
        bool reached = false;
        // One known key is enough, even if the route lists several.
        for (const std::string& key : Router::keysOf(route))
            reached = reached || keys.count(key);
        EXPECT_TRUE(reached) << "no template reaches " << route.key;
    }
}

}  // namespace
}  // namespace demo::testing
