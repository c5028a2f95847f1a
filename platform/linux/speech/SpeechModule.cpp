#include "platform/linux/speech/SpeechModule.h"

#include "platform/linux/speech/SpeechService.h"

#include <QtGlobal>

extern "C" Q_DECL_EXPORT Speaker* verbarium_create_speaker()
{
    return new SpeechService;
}
