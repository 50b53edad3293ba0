#pragma once
// Fills an authored description: "{0}", "{1}", ... become the text of argument 0, 1, ...;
// "{{" and "}}" are literal braces; "{n:...}" and "{n,...}" take argument n (the alignment and
// format parts are ignored). It cannot fail: a placeholder whose index has no argument, and any
// brace text that is not a placeholder, stay exactly as written.
#include <string>
#include <string_view>
#include <vector>

namespace Ordvane {

class DescriptionFormatter {
public:
    struct Result {
        std::string text;
        bool missingArgument = false; // some placeholder named an index without an argument
    };
    static Result Format(std::string_view text, const std::vector<std::string>& arguments);
};

} // namespace Ordvane
