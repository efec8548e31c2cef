/*
 * Builds one question-and-answer record from a reply element, taking the asker's name and photo
 * from the member passed in rather than from the element.
 */
#include "server/data/BRVMessageData.h"

#include "server/data/BRVMemberData.h"
#include "server/data/ModelConversion.h"

std::shared_ptr<BRVMessageData> BRVMessageData::fromJSON(const core::Value& element,
                                                         const BRVMemberData* signedInMember) {
    auto message = std::make_shared<BRVMessageData>();
    message->mquestionMessage = conversion::unchanged(element["QuestionMessage"]);
    message->mquestionDate = conversion::unchanged(element["QuestionDate"]);
    // With a null member the asker name and photo keep their empty defaults; mid and the answerer
    // photo are never set by this parser.
    if (signedInMember) {
        message->mquestionUser = signedInMember->mnikename;
        message->mquestionUserPhoto = signedInMember->mimageUrl;
    }
    message->manwserMessage = conversion::safeText(element["FeedbackMessage"]);
    message->manwserDate = conversion::safeText(element["FeedbackDate"]);
    message->manwserUser = "妆艺校长";
    message->mproductTitle = conversion::unchanged(element["ProductName"]);
    return message;
}
