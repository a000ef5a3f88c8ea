/*
 * Splits the parameter text into a topic's Params, copies the content when a source is given, and
 * duplicates whole topics.
 */
#include "client/ui/crossroad/crossroad_topic.h"

namespace kx {

TCrossRoadTopic::TCrossRoadTopic(std::string name, const std::string* source, std::string_view paramsText)
    : Name(std::move(name)), Params(SplitCommaQuoted(paramsText)) {
    if (source) Content = *source;
}

std::unique_ptr<TCrossRoadTopic> CrossRoadTopicFromHistory(const TCrossRoadTopic& topic) {
    return std::make_unique<TCrossRoadTopic>(topic);
}

}  // namespace kx
