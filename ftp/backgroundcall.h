#pragma once

#include <functional>
#include <optional>
#include <utility>

// Runs one blocking call on a thread of its own while the calling thread keeps handling
// its events (painting, the progress window's Cancel), and returns the call's result. The
// call must touch nothing the calling thread uses meanwhile.
class BackgroundCall
{
public:
    template <typename Call>
    static auto run(Call &&call)
    {
        std::optional<decltype(call())> result;
        runVoid([&] { result.emplace(call()); });
        return std::move(*result);
    }

private:
    static void runVoid(const std::function<void()> &work);
};
