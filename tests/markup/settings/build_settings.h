// The build settings of infofrm_markup_test: credits that a label would read as markup.
#pragma once

#define VELMORA_HOME_URL "https://example.org/velmora/"
#define VELMORA_AUTHOR_NAME "<b>Paolo</b>"
#define VELMORA_AUTHOR_CALL "<i>IZ0VEL</i> &amp;"
#define VELMORA_AUTHOR_EMAIL "<u>iz</u>@ex.it"
#define VELMORA_APP_ID "org.example.Velmora"
#define VELMORA_VERSION "1.0.0"
#define VELMORA_DESCRIPTION "Calcola il QRB tra due stazioni"
