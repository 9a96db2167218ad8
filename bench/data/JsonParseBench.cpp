/*
 * Times JsonValue::parse on one generated answer, first alone and then followed by reading four
 * values from each record. The text is built on the first call of answer() and kept for the whole
 * process, so both benchmarks parse identical bytes. After its loop each benchmark calls setRate,
 * which turns the iteration count into throughput.
 */
#include <benchmark/benchmark.h>

#include <string>

#include "platform/data/JsonValue.h"

using namespace platform;

namespace {

// A list answer shaped like the exhibits list: records with texts, a picture and a lock flag,
// followed by the areas, grown to about 200 KB.
std::string exhibitList(std::size_t targetBytes) {
    std::string text = R"({"data":[)";
    // The size is tested before each record, so the text passes the target by less than one
    // record, plus the closing part added after the loop. A target of zero still gives valid JSON
    // with an empty "data" array.
    for (int id = 101; text.size() < targetBytes; ++id) {
        if (id > 101) text += ',';
        text +=
            R"({"id":)" + std::to_string(id) + R"(,"title":"Light and Matter )" +
            std::to_string(id) +
            R"(","excerpt":"Ten painters on northern light, with works lent by three )"
            R"(collections and a programme of talks.","image":{"src":"http://127.0.0.1:8765/img/ex)" +
            std::to_string(id) +
            R"(.jpg"},"opening_date":"2025-05-03","closing_date":)"
            R"("2025-06-29 18:00","gallery":{"id":3,"title":"North Hall Gallery"},"locked":)" +
            std::to_string(id % 2) + "}";
    }
    text += R"(],"meta":{"areas":[{"id":1,"title":"Harbour District"},{"id":2,"title":"Old Town"},)"
            R"({"id":3,"title":"Riverside"}]}})";
    return text;
}

const std::string& answer() {
    static const std::string text = exhibitList(200 * 1024);
    return text;
}

void setRate(benchmark::State& state) {
    const double bytes = static_cast<double>(answer().size()) * state.iterations();
    state.SetBytesProcessed(static_cast<std::int64_t>(bytes));
    // kIsRate divides by the elapsed time, giving millions of bytes per second, while answer_KB
    // counts in units of 1024.
    state.counters["MB"] = benchmark::Counter(bytes / 1e6, benchmark::Counter::kIsRate);
    state.counters["answer_KB"] = static_cast<double>(answer().size()) / 1024;
}

void JsonParseExhibitList(benchmark::State& state) {
    for (auto _ : state) {
        auto value = JsonValue::parse(answer());
        benchmark::DoNotOptimize(value);
    }
    setRate(state);
}
BENCHMARK(JsonParseExhibitList);

// Parsing and then reading every record the way a list screen does.
void JsonParseAndReadExhibitList(benchmark::State& state) {
    for (auto _ : state) {
        auto value = JsonValue::parse(answer());
        // Every value read goes into this sum, so the compiler cannot drop the lookups as unused.
        std::int64_t sum = 0;
        for (const JsonValue& record : value->at("data").elements()) {
            sum += record.at("id").asInt();
            sum += static_cast<std::int64_t>(record.at("title").asString().size());
            sum += static_cast<std::int64_t>(record.at("image").at("src").asString().size());
            sum += record.at("locked").asInt();
        }
        benchmark::DoNotOptimize(sum);
    }
    setRate(state);
}
BENCHMARK(JsonParseAndReadExhibitList);

}  // namespace
