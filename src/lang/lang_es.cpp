/*
 * Holds the Spanish texts as two constant arrays and exposes them as spans. One array goes from
 * the English text to the Spanish one, the other from a civilization's number to its whole
 * description. The lookups in Lang work by the same two kinds of key, and an entry that is not
 * found shows up in English rather than as an error. A mistyped key therefore raises no complaint
 * when compiling or running; the only sign is an English text on the screen.
 */
#include "lang/lang_es.h"

namespace quill {

namespace {

// The left text must equal the one passed to Lang::t byte for byte, with its case, line breaks and
// outer spaces: "gold mine", "Gold mine" and "Gold Mine" are three keys. Translations keep the
// placeholders of their key in the same order, and a literal percent sign in a filled text stays
// doubled. Rows can feed each other: a refusal "You need 100 %s to sell" with the argument "wood"
// reads "Necesitas 100 de madera para vender". Neighbouring literals join without a space, so a
// text split over lines needs its own at the break.
constexpr std::pair<std::string_view, std::string_view> UI_ROWS[] = {
    // Title menu, in-match menu, confirmations and shared buttons
    {"Continue", "Continuar"},
    {"New Game", "Nueva partida"},
    {"Load Game", "Cargar partida"},
    {"Options", "Opciones"},
    {"About", "Acerca de"},
    {"Quit", "Salir"},
    {"Quit Current Game", "Salir de la partida actual"},
    {"Save", "Guardar"},
    {"Load", "Cargar"},
    {"Restart", "Reiniciar"},
    {"Cancel", "Cancelar"},
    {"OK", "Aceptar"},
    {"Back", "Atrás"},
    {"Yes", "Sí"},
    {"No", "No"},
    {"Main Menu", "Menú principal"},
    {"Leave this game and return to the main menu?\nIt is autosaved first.",
     "¿Abandonar esta partida y volver al menú principal?\nAntes se guarda automáticamente."},
    {"Restart this game on the same map?\nUnsaved progress is lost.",
     "¿Reiniciar esta partida en el mismo mapa?\nSe perderá el progreso no guardado."},
    {"Version %s", "Versión %s"},
    {"Multiplayer", "Multijugador"},
    // Save and load page, and saving from the match
    {"Saved Game", "Partida guardada"},
    {"Save Game", "Guardar partida"},
    {"Select Saved Game", "Elegir partida guardada"},
    {"Choose a place or write a new name", "Elige un hueco o escribe un nombre nuevo"},
    {"Name", "Nombre"},
    {"Game", "Partida"},
    {"No saved games yet.", "Aún no hay partidas guardadas."},
    {"Overwrite \"%s\"?", "¿Sobrescribir «%s»?"},
    {"Overwrite", "Sobrescribir"},
    {"Delete this saved game?", "¿Borrar esta partida guardada?"},
    {"Delete", "Borrar"},
    {"Autosave", "Guardado automático"},
    {"Saved game", "Partida guardada"},
    {"Game saved", "Partida guardada"},
    {"Could not save the game", "No se pudo guardar la partida"},
    {"No saved game found", "No se encontró ninguna partida guardada"},
    // Options page
    {"Language", "Idioma"},
    {"Interface size", "Tamaño de la interfaz"},
    {"Small", "Pequeño"},
    {"Normal", "Normal"},
    {"Large", "Grande"},
    {"Snarky comments", "Comentarios sarcásticos"},
    {"On", "Sí"},
    {"Off", "No"},
    {"Tombstones", "Lápidas"},
    {"Sound", "Sonido"},
    {"Master volume", "Volumen general"},
    {"Music", "Música"},
    {"Fighting", "Combate"},
    {"Work and building", "Trabajo y construcción"},
    {"Alerts and events", "Avisos y sucesos"},
    {"Resolution (lower is faster)", "Resolución (menor es más rápido)"},
    {"Frame rate (steadier at 60)", "Fotogramas (más estable a 60)"},
    {"Unlimited", "Sin límite"},
    // New-game page and civilization picker
    {"Civilization", "Civilización"},
    {"Difficulty", "Dificultad"},
    {"Start Game", "Empezar partida"},
    {"Easy", "Fácil"},
    {"Medium", "Medio"},
    {"Hard", "Difícil"},
    {"Game Type", "Tipo de partida"},
    {"Random Map", "Mapa aleatorio"},
    {"Death Match", "Combate a muerte"},
    {"Starting Resources", "Recursos iniciales"},
    {"Low", "Bajo"},
    {"High", "Alto"},
    {"Victory", "Victoria"},
    {"Standard", "Estándar"},
    {"Conquest", "Conquista"},
    {"Map", "Mapa"},
    {"Explored", "Explorado"},
    {"All visible", "Todo visible"},
    {"Map Size", "Tamaño del mapa"},
    {"Tiny", "Diminuto"},
    {"Giant", "Gigante"},
    {"Opponents", "Rivales"},
    {"Your team", "Tu equipo"},
    {"None", "Ninguno"},
    {"Random", "Aleatorio"},
    {"Computer player %d", "Jugador de la computadora %d"},
    {"No enemies: the game can only be won by a Wonder or the relics.",
     "Sin enemigos: la partida solo se gana con una Maravilla o con las reliquias."},
    // Age names (also put into other texts)
    {"Dark Age", "Edad Oscura"},
    {"Feudal Age", "Edad Feudal"},
    {"Castle Age", "Edad de los Castillos"},
    {"Imperial Age", "Edad Imperial"},
    // In-match display: panels, buttons, selection cards and the market
    {"Economy", "Economía"},
    {"Military", "Militar"},
    {"Defense", "Defensa"},
    {"Debug", "Depuración"},
    {"Menu", "Menú"},
    {"Idle", "Ociosos"},
    {"All", "Todos"},
    {"Army", "Ejército"},
    {"Clear", "Limpiar"},
    {"Deconstruct", "Desmontar"},
    {"Train %s", "Entrenar %s"},
    {"Turn", "Girar"},
    {"Place", "Colocar"},
    {"Close", "Cerrar"},
    {"Trade", "Comerciar"},
    {"buy and sell", "comprar y vender"},
    {"Unlock", "Desbloquear"},
    {"Lock", "Bloquear"},
    {"shut to everybody", "cerrada para todos"},
    {"open for your units", "abierta para tus unidades"},
    {"Unload", "Descargar"},
    {"Repair", "Reparar"},
    {"%d inside", "%d dentro"},
    {"%d%% health", "%d%% de salud"},
    {"Market", "Mercado"},
    {"Are you sure?", "¿Estás seguro?"},
    {"Deconstruct the %s?", "¿Desmontar %s?"},
    {"\nYou get back %s.", "\nRecuperas %s."},
    {"\nNothing is refunded.", "\nNo se devuelve nada."},
    {"Yes, deconstruct", "Sí, desmontar"},
    {"Your village", "Tu aldea"},
    {"%d units", "%d unidades"},
    {"%d villagers, %d soldiers.\nTap the ground to move, a resource or building site to work, an enemy to attack.",
     "%d aldeanos, %d soldados.\nToca el suelo para moverte, un recurso u obra para trabajar, un enemigo para atacar."},
    {"%d villagers, %d soldiers, %d buildings.", "%d aldeanos, %d soldados, %d edificios."},
    {"%d %s left.\nSelect a villager, then tap it to gather.",
     "Quedan %d de %s.\nElige un aldeano y luego toca aquí para recolectar."},
    {"Fishing ship, %s.\nTap a school of fish to fish it, or open water to sail.",
     "Barco pesquero, %s.\nToca un banco de peces para pescar o el agua abierta para navegar."},
    {"Tap an enemy to attack, or the ground to move.", "Toca un enemigo para atacar o el suelo para moverte."},
    {"Monk, %s.\nHeals the wounded by himself. Tap an enemy to convert it, a relic to carry it, then your Monastery.",
     "Monje, %s.\nCura a los heridos por sí mismo. Toca un enemigo para convertirlo, una reliquia para llevarla y "
     "luego tu Monasterio."},
    {"Tap a villager, then a tree, bush, mine or the ground.\nDrag to scroll, pinch to zoom. Double-tap and draw a "
     "loop round units to select them. Build a Barracks and Towers before the raids.",
     "Toca un aldeano y luego un árbol, arbusto, mina o el suelo.\nArrastra para desplazarte, pellizca para hacer "
     "zoom. Toca dos veces y traza un lazo alrededor de las unidades para elegirlas. Construye un Cuartel y Torres "
     "antes de los asaltos."},
    {"\nGarrison %d / %d", "\nGuarnición %d / %d"},
    {", +%d arrows", ", +%d flechas"},
    {". Select soldiers, then tap it to garrison.", ". Elige soldados y toca aquí para guarnecerlo."},
    {"Send villagers to build it.", "Envía aldeanos a construirlo."},
    {"Your units walk through it, enemies must break it down. %s",
     "Tus unidades la cruzan; los enemigos tienen que derribarla. %s"},
    {"Locked: shut for everybody.", "Bloqueada: nadie puede pasar."},
    {"Lock it to keep your own units in.", "Bloquéala para que tus unidades no salgan."},
    {"%d food left.", "Quedan %d de alimento."},
    {"Trains fishing ships and warships; fishing ships bring their catch here. Research shipbuilding here.",
     "Entrena barcos pesqueros y de guerra; los pesqueros traen aquí su captura. Investiga la construcción naval "
     "aquí."},
    {"Trains soldiers. Research upgrades here.", "Entrena soldados. Investiga mejoras aquí."},
    {"Attack and armor upgrades for your soldiers.", "Mejoras de ataque y armadura para tus soldados."},
    {"Tower and wall upgrades.", "Mejoras de torres y murallas."},
    {"Houses %d villagers.", "Aloja %d aldeanos."},
    {"%s. Houses %d. Research ages and economy technologies here.",
     "%s. Aloja a %d. Investiga edades y tecnologías de economía aquí."},
    {"\nRelics inside: %d, +%.1f gold per second.", "\nReliquias dentro: %d, +%.1f de oro por segundo."},
    {"Trains monks, who heal and convert. Research faith and healing here. A monk can bring a relic: it pays gold "
     "while it stays.",
     "Entrena monjes, que curan y convierten. Investiga fe y curación aquí. Un monje puede traer una reliquia: da oro "
     "mientras se quede."},
    {"Rams, mangonels and other siege. Research upgrades here.",
     "Arietes, catapultas y otras armas de asedio. Investiga mejoras aquí."},
    {"Trade resources for gold and research commerce.", "Cambia recursos por oro e investiga comercio."},
    {"%d arrow per volley, range %d.", "%d flecha por descarga, alcance %d."},
    {"%d arrows per volley, range %d.", "%d flechas por descarga, alcance %d."},
    {"Drop-off for %s. Research better tools here.", "Depósito de %s. Investiga mejores herramientas aquí."},
    {" and ", " y "},
    {"Needs %s", "Necesita %s"},
    {"Needs a Mill", "Necesita un Molino"},
    {"Not available yet", "Aún no disponible"},
    {"Needs 2 %s buildings", "Necesita 2 edificios de la %s"},
    {"more buildings", "más edificios"},
    {"You have %d gold. Trading fee %d%%; prices move with every trade.",
     "Tienes %d de oro. Comisión %d%%; los precios cambian con cada operación."},
    {"Sell 100\nget %d gold", "Vender 100\nrecibir %d de oro"},
    {"Buy 100\npay %d gold", "Comprar 100\npagar %d de oro"},
    {"Queue reseed", "Encolar resiembra"},
    {"Reseed", "Resembrar"},
    {"sow it again", "volver a sembrarla"},
    {"%d queued", "%d en cola"},
    {"Send a villager to sow it again.", "Envía un aldeano a volver a sembrarla."},
    {"The farm is exhausted. Sow it again for 60 wood (15 seconds), or queue reseeds at the Mill.",
     "La granja está agotada. Vuelve a sembrarla por 60 de madera (15 segundos) o encola resiembras en el Molino."},
    {"The farm is exhausted. Sow it again for %d wood (%d seconds), or queue reseeds at the Mill.",
     "La granja está agotada. Vuelve a sembrarla por %d de madera (%d segundos) o encola resiembras en el Molino."},
    {"%d reseeds are queued: a farm that runs out near it is sown again at once.",
     "Hay %d resiembras en cola: una granja que se agote cerca se vuelve a sembrar al instante."},
    {"Attack ground", "Atacar el suelo"},
    {"tap the spot to throw at", "toca el punto al que lanzar"},
    {"now tap the spot", "ahora toca el punto"},
    {"stop throwing", "dejar de lanzar"},
    // End of match, alerts and status line
    {"Victory!", "¡Victoria!"},
    {"Defeat", "Derrota"},
    {"Keep playing", "Seguir jugando"},
    {"Your last Town Center has fallen.\n", "Tu último Centro urbano ha caído.\n"},
    {"You won after %d:%02d, against %d attack waves.", "Ganaste tras %d:%02d, contra %d oleadas de ataque."},
    {"You lasted %d:%02d and survived %d attacks.", "Aguantaste %d:%02d y sobreviviste a %d ataques."},
    {"You lasted %d:%02d and survived %d raids.", "Aguantaste %d:%02d y sobreviviste a %d asaltos."},
    {"Attacks paused", "Ataques en pausa"},
    {"%d attackers!", "¡%d atacantes!"},
    {"%d raiders!", "¡%d asaltantes!"},
    {"Rival: %s", "Rival: %s"},
    {"Raid %d in %d:%02d", "Asalto %d en %d:%02d"},
    {"Under construction %d%%", "En construcción %d%%"},
    {"Researching %s %d%%", "Investigando %s %d%%"},
    {"Training %s %d%%", "Entrenando %s %d%%"},
    {"  (+%d queued)", "  (+%d en cola)"},
    {"The other player left the game.", "El otro jugador abandonó la partida."},
    {"You destroyed the other player's Town Center.", "Destruiste el Centro urbano del otro jugador."},
    {"You won after %d:%02d.", "Ganaste tras %d:%02d."},
    {"Your last Town Center has fallen.", "Tu último Centro urbano ha caído."},
    {"You lasted %d:%02d.", "Aguantaste %d:%02d."},
    {"Leave the match? Leaving counts as a defeat.", "¿Abandonar la partida? Abandonar cuenta como derrota."},
    {"Connection lost. Trying to reconnect... %d s", "Conexión perdida. Intentando reconectar... %d s"},
    {"The other player seems to have lost the connection (%d s). If they do not come back you win.",
     "Parece que el otro jugador perdió la conexión (%d s). Si no vuelve, ganas tú."},
    {"Leave", "Abandonar"},
    {"The rival's base lies in ruins.", "La base del rival está en ruinas."},
    {"Wonder", "Maravilla"},
    {"Relics", "Reliquias"},
    {"%d years", "%d años"},
    {"Your Wonder stands: hold it for %d years to win.", "Tu Maravilla sigue en pie: mantenla %d años para ganar."},
    {"Your Monasteries hold every relic: keep them for %d years to win.",
     "Tus Monasterios guardan todas las reliquias: consérvalas %d años para ganar."},
    {"Your Wonder stood for %d years.", "Tu Maravilla resistió %d años."},
    {"Your Monasteries held every relic for %d years.",
     "Tus Monasterios guardaron todas las reliquias durante %d años."},
    {"The rival's King is dead.", "El Rey del rival ha muerto."},
    {"Rivals: %d", "Rivales: %d"},
    // Resources, objects and animals on the map, and the prefix of an enemy building's title (also put into other texts)
    {"wood", "madera"},
    {"food", "alimento"},
    {"gold", "oro"},
    {"stone", "piedra"},
    {"gold mine", "mina de oro"},
    {"stone mine", "cantera de piedra"},
    {"berry bush", "arbusto de bayas"},
    {"Tree", "Árbol"},
    {"Berry bush", "Arbusto de bayas"},
    {"Gold mine", "Mina de oro"},
    {"Stone mine", "Cantera de piedra"},
    {"Fish", "Peces"},
    {"Carcass", "Restos"},
    {"Enemy ", "Enemigo: "},
    {"Wolf", "Lobo"},
    {"Wild Boar", "Jabalí"},
    {"Deer", "Ciervo"},
    // What a unit is doing (selection card status)
    {"walking to work", "yendo a trabajar"},
    {"gathering", "recolectando"},
    {"farming", "cultivando"},
    {"building", "construyendo"},
    {"repairing", "reparando"},
    {"hunting", "cazando"},
    {"working", "trabajando"},
    {"carrying %d %s", "lleva %d de %s"},
    {"idle", "ocioso"},
    {"walking", "caminando"},
    {"sailing", "navegando"},
    {"fishing", "pescando"},
    {"carrying %d food to the dock", "lleva %d de alimento al puerto"},
    {"carrying a relic: tap your Monastery", "lleva una reliquia: toca tu Monasterio"},
    {"converting %s %d%%", "convirtiendo a %s %d%%"},
    {"a unit", "una unidad"},
    {"recharging his faith (%d s)", "recuperando la fe (%d s)"},
    {"ready", "listo"},
    // Messages shown during a match
    {"You are under attack!", "¡Te están atacando!"},
    {"Draw a loop round the units", "Traza un lazo alrededor de las unidades"},
    {"No idle villagers", "No hay aldeanos ociosos"},
    {"You have no villagers", "No tienes aldeanos"},
    {"You have no soldiers: build a Barracks", "No tienes soldados: construye un Cuartel"},
    {"No units there", "No hay unidades ahí"},
    {"%d unit selected", "%d unidad seleccionada"},
    {"%d units selected", "%d unidades seleccionadas"},
    {"A relic. Send a monk to carry it to your Monastery: it pays gold for as long as it stays there.",
     "Una reliquia. Envía un monje a llevarla a tu Monasterio: da oro mientras esté allí."},
    {"A monk goes for the relic", "Un monje va a por la reliquia"},
    {"Select soldiers to attack", "Elige soldados para atacar"},
    {"%s: %d of %d hit points. Select soldiers to attack it.",
     "%s: %d de %d puntos de vida. Elige soldados para atacarlo."},
    {"Repairing %s", "Reparando %s"},
    {"The relic goes to the Monastery", "La reliquia va al Monasterio"},
    {"%s is full", "%s: no cabe nadie más"},
    {"%d to the %s (%d / %d)", "%d entran en %s (%d / %d)"},
    {"Gate locked", "Puerta bloqueada"},
    {"Gate unlocked", "Puerta desbloqueada"},
    {"%d units out of the %s", "%d unidades salen de %s"},
    {"Not enough resources (%s)", "Recursos insuficientes (%s)"},
    {"Can't build there", "No se puede construir ahí"},
    {"You need a villager to build", "Necesitas un aldeano para construir"},
    {"Place Gate (%s). It turns to lie along a wall; your units pass, enemies do not. %s",
     "Coloca la Puerta (%s). Gira para quedar a lo largo de una muralla; tus unidades pasan, los enemigos no. %s"},
    {"Use Turn to rotate it.", "Usa Girar para rotarla."},
    {"Blocked here, tap another spot.", "Bloqueado aquí, toca otro punto."},
    {"Place %s (%s). %s", "Coloca %s (%s). %s"},
    {"Tap the map to move it.", "Toca el mapa para moverlo."},
    {"Stone Wall: tap where the wall should start.", "Muralla de piedra: toca donde debe empezar."},
    {"Stone Wall: tap the next point. Walls run straight or diagonal; tap again to turn.",
     "Muralla de piedra: toca el siguiente punto. Las murallas van rectas o en diagonal; vuelve a tocar para girar."},
    {"Stone Wall: %d pieces, %d stone. Tap to add a turn, tap the last point to undo. Place to build.",
     "Muralla de piedra: %d tramos, %d de piedra. Toca para añadir un giro, toca el último punto para deshacerlo. "
     "Colocar para construir."},
    {"Tap where the wall starts and where it turns first",
     "Toca donde empieza la muralla y donde gira por primera vez"},
    {"Not enough stone (%d each)", "Piedra insuficiente (%d cada tramo)"},
    {"Only enough stone for %d pieces", "Solo hay piedra para %d tramos"},
    {"No villager to send", "No hay aldeano que enviar"},
    {"A villager is on the way to repair the %s", "Un aldeano va a reparar %s"},
    {"Researching %s", "Investigando %s"},
    {"A new %s was found somewhere on the map", "Nuevo recurso en algún lugar del mapa: %s"},
    {"The rival's Town Center has fallen!", "¡El Centro urbano del rival ha caído!"},
    {"Gold is the money", "El oro es el dinero"},
    {"You need 100 %s to sell", "Necesitas 100 de %s para vender"},
    {"You need %d gold", "Necesitas %d de oro"},
    {"Not finished yet", "Aún no está terminado"},
    {"Already researched", "Ya investigado"},
    {"Already being researched", "Ya se está investigando"},
    {"%s is busy researching", "%s ya está investigando"},
    {"%s cannot be trained here yet", "%s aún no se puede entrenar aquí"},
    {"Queue is full", "La cola está llena"},
    {"Population limit reached: build Houses", "Límite de población alcanzado: construye Casas"},
    {"%s deconstructed: +%s", "Se desmontó %s: +%s"},
    {"A Town Center cannot be deconstructed", "Un Centro urbano no se puede desmontar"},
    {"%s reached! New buildings and technologies are open.", "¡%s alcanzada! Hay nuevos edificios y tecnologías."},
    {"%s researched", "Investigación completada: %s"},
    {"Your %s was destroyed!", "¡Han destruido tu %s!"},
    {"No drop-off for %s: build a Town Center", "No hay depósito para %s: construye un Centro urbano"},
    {"No drop-off for %s: build a Town Center or Mining Camp",
     "No hay depósito para %s: construye un Centro urbano o un Campamento minero"},
    {"Raid! %d enemy soldiers are coming from the %s.", "¡Asalto! %d soldados enemigos llegan desde el %s."},
    {"Enemy warships are sailing in from the lake!", "¡Barcos de guerra enemigos llegan desde el lago!"},
    {"The rival has reached the %s.", "El rival ha alcanzado la %s."},
    {"The rival has no army yet.", "El rival aún no tiene ejército."},
    {"Raid! The rival's army of %d is marching on you.", "¡Asalto! El ejército del rival, de %d, marcha hacia ti."},
    {"A monk of the rival takes a relic", "Un monje del rival se lleva una reliquia"},
    {"A monk is converting one of your units!", "¡Un monje está convirtiendo a una de tus unidades!"},
    {"Lost to an enemy monk: %s", "Perdido ante un monje enemigo: %s"},
    {"A monk takes the relic: tap your Monastery to have it pay gold",
     "Un monje toma la reliquia: toca tu Monasterio para que dé oro"},
    {"Relic in the Monastery: +%.1f gold per second", "Reliquia en el Monasterio: +%.1f de oro por segundo"},
    {"Converted: %s", "Convertido: %s"},
    {"Monks need Redemption to convert buildings", "Los monjes necesitan Redención para convertir edificios"},
    {"That farm still has food", "Esa granja aún tiene alimento"},
    {"The reseed queue is full", "La cola de resiembra está llena"},
    {"A villager sows the farm again", "Un aldeano vuelve a sembrar la granja"},
    {"Send a villager to sow the farm again", "Envía un aldeano a volver a sembrar la granja"},
    {"A farm is sown again from the reseed queue", "Se vuelve a sembrar una granja desde la cola de resiembra"},
    {"A farm is exhausted: sow it again for 60 wood, or queue reseeds at the Mill",
     "Una granja está agotada: vuelve a sembrarla por 60 de madera o encola resiembras en el Molino"},
    {"A farm is exhausted: sow it again for %d wood, or queue reseeds at the Mill",
     "Una granja está agotada: vuelve a sembrarla por %d de madera o encola resiembras en el Molino"},
    {"Villagers can only fish near the shore", "Los aldeanos solo pueden pescar cerca de la orilla"},
    {"Tap the spot to attack", "Toca el punto que atacar"},
    {"Attacking the ground: give another order to stop", "Atacando el suelo: da otra orden para parar"},
    // Compass directions (put into the raid message)
    {"north", "norte"},
    {"north-east", "noreste"},
    {"east", "este"},
    {"south-east", "sureste"},
    {"south", "sur"},
    {"south-west", "suroeste"},
    {"west", "oeste"},
    {"north-west", "noroeste"},
    // Import wizard
    {"Internal storage", "Almacenamiento interno"},
    {"Downloads", "Descargas"},
    {"USB drive / SD card  ", "Unidad USB / tarjeta SD  "},
    {"Home", "Inicio"},
    {"Whole disk", "Disco completo"},
    {"This app plays with the graphics, sounds and rules of your own copy of Stonecrown. Nothing of the game is inside "
     "the app: it is imported from your game files once, on this device, and kept inside the app afterwards.",
     "Esta aplicación juega con los gráficos, sonidos y reglas de tu propia copia de Stonecrown. Nada del juego viene "
     "dentro de la aplicación: se importa de tus archivos del juego una sola vez, en este dispositivo, y después se "
     "guarda dentro de la aplicación."},
    {"The import takes a while (about 5 to 50 minutes, depending on the device). You can pause it, and if it is "
     "interrupted it continues where it stopped.",
     "La importación lleva un rato (de 5 a 50 minutos, según el dispositivo). Puedes pausarla y, si se interrumpe, "
     "sigue donde se quedó."},
    {"The app needs permission to read your files. Android asks for it in a separate screen: allow \"all files "
     "access\" (or storage) for this app, then come back.",
     "La aplicación necesita permiso para leer tus archivos. Android lo pide en otra pantalla: permite el \"acceso a "
     "todos los archivos\" (o al almacenamiento) para esta aplicación y luego vuelve."},
    {"Grant access to files", "Permitir el acceso a los archivos"},
    {"An earlier import was not finished.", "Una importación anterior no terminó."},
    {"Import from the game folder", "Importar desde la carpeta del juego"},
    {"Import from a CD or ISO image", "Importar desde un CD o imagen ISO"},
    {"Reading the files from the disc image", "Leyendo los archivos de la imagen de disco"},
    {"Where is the disc image?", "¿Dónde está la imagen de disco?"},
    {"Open the folder that holds the disc's ISO file and tap the file (it ends in .iso), or open a folder with the "
     "unpacked disc (it contains setup.exe and setup-1.bin). Only the files the game needs, about 190 MB, are copied "
     "out of it.",
     "Abre la carpeta que contiene el archivo ISO del disco y tócalo (termina en .iso), o abre una carpeta con el "
     "disco desempaquetado (contiene setup.exe y setup-1.bin). Solo se copian los archivos que el juego necesita, unos "
     "190 MB."},
    {"Disc image: ", "Imagen de disco: "},
    {"Import from this disc image", "Importar desde esta imagen de disco"},
    {"(no folders or ISO files here)", "(no hay carpetas ni archivos ISO aquí)"},
    {"Where is the game?", "¿Dónde está el juego?"},
    {"Open the folder that holds the game (it contains the folders Data and Bin), a USB drive or SD card with it, or a "
     "folder one or two levels above.",
     "Abre la carpeta que contiene el juego (tiene las carpetas Data y Bin), una unidad USB o tarjeta SD con él, o una "
     "carpeta uno o dos niveles por encima."},
    {"Game found: ", "Juego encontrado: "},
    {"This folder looks like the game but is missing: ", "Esta carpeta parece el juego, pero le falta: "},
    {"..  (up one folder)", "..  (subir una carpeta)"},
    {"This folder cannot be opened.", "No se puede abrir esta carpeta."},
    {"(no folders here)", "(no hay carpetas aquí)"},
    {"Import the game from here", "Importar el juego desde aquí"},
    {"Importing the game", "Importando el juego"},
    {"Keep the app open and the screen on. If Android closes the app, open it again and choose the same folder: the "
     "import continues where it stopped.",
     "Mantén la aplicación abierta y la pantalla encendida. Si Android cierra la aplicación, ábrela de nuevo y elige "
     "la misma carpeta: la importación sigue donde se quedó."},
    {"Pause", "Pausar"},
    {"Stop", "Detener"},
    {"   about %s left", "   quedan unos %s"},
    {"Paused.", "En pausa."},
    {"Continuing an earlier import.", "Continuando una importación anterior."},
    {"a minute", "un minuto"},
    {"%d min", "%d min"},
    {"The game is ready", "El juego está listo"},
    {"Everything was imported. You do not need the game folder any more; the app keeps its own copy.",
     "Se importó todo. Ya no necesitas la carpeta del juego; la aplicación guarda su propia copia."},
    {"Start the game", "Empezar a jugar"},
    {"The import stopped", "La importación se detuvo"},
    {"Check that the folder is a complete copy of the game, then try again; finished parts are not redone.",
     "Comprueba que la carpeta sea una copia completa del juego y vuelve a intentarlo; las partes terminadas no se "
     "repiten."},
    // Online play: nickname, lobby, challenges, chat and statistics
    {"Opponent", "Oponente"},
    {"Choose a nickname to connect online", "Elige un apodo para conectarte en línea"},
    {"Nickname", "Apodo"},
    {"Connect", "Conectar"},
    {"Connecting...", "Conectando..."},
    {"Nicknames have 3 to 16 letters, digits, _ or -.", "Los apodos tienen de 3 a 16 letras, cifras, _ o -."},
    {"Somebody is using that nickname right now.", "Alguien está usando ese apodo ahora mismo."},
    {"This version of the game is too old for the server. Please update.",
     "Esta versión del juego es demasiado antigua para el servidor. Actualízala."},
    {"Too many tries. Wait a moment.", "Demasiados intentos. Espera un momento."},
    {"The server is full.", "El servidor está lleno."},
    {"You cannot connect to this server.", "No puedes conectarte a este servidor."},
    {"The server cannot be reached.", "No se puede llegar al servidor."},
    {"That game is not open any more.", "Esa partida ya no está abierta."},
    {"There is nobody to play against yet.", "Aún no hay nadie contra quien jugar."},
    {"Chat", "Chat"},
    {"Resume the match with %s", "Reanudar la partida con %s"},
    {"The match is over.", "La partida ha terminado."},
    {"Reconnecting...", "Reconectando..."},
    {"That player is in a game.", "Ese jugador está en una partida."},
    {"That player is not online any more.", "Ese jugador ya no está en línea."},
    {"The challenge is not available any more.", "El desafío ya no está disponible."},
    {"%s challenges you!", "¡%s te desafía!"},
    {"Stats", "Estadísticas"},
    {"Loading...", "Cargando..."},
    {"Playing now", "Jugando ahora"},
    {"Last 10 games", "Últimas 10 partidas"},
    {"Winner", "Ganador"},
    {"Loser", "Perdedor"},
    {"Time", "Tiempo"},
    {"Resources left", "Recursos restantes"},
    {"Player", "Jugador"},
    {"Playing for", "Jugando durante"},
    {"Nobody is playing a game right now.", "Nadie está jugando una partida ahora mismo."},
    {"No games have been finished yet.", "Aún no ha terminado ninguna partida."},
    {"%d game is being played", "Se está jugando %d partida"},
    {"%d games are being played", "Se están jugando %d partidas"},
    {"in a game against %s", "en una partida contra %s"},
    {"Accept", "Aceptar"},
    {"Decline", "Rechazar"},
    {"Challenge", "Desafiar"},
    {"Waiting for %s to answer... %d s", "Esperando la respuesta de %s... %d s"},
    {"%s did not accept.", "%s no aceptó."},
    {"%s did not answer.", "%s no respondió."},
    {"Nobody else is online yet. Ask a friend to open the game.",
     "Aún no hay nadie más en línea. Pide a un amigo que abra el juego."},
    {"You are already in a game.", "Ya estás en una partida."},
    {"You have been muted by the server.", "El servidor te ha silenciado."},
    {"The server answered with an error (%s).", "El servidor respondió con un error (%s)."},
    {"Players online", "Jugadores en línea"},
    {"Lobby chat", "Chat del vestíbulo"},
    {"%d online", "%d en línea"},
    {"The connection to the server was lost.", "Se perdió la conexión con el servidor."},
    {"You were logged out of the server.", "Se cerró tu sesión en el servidor."},
    {"in a game", "en una partida"},
    {"Write a message", "Escribe un mensaje"},
    {"Send", "Enviar"},
    // About page
    {"Quillmarsh is an unofficial fan project. It plays with the graphics, sounds and rules of your own copy of "
     "Stonecrown; none of the game's data is inside this app.",
     "Quillmarsh es un proyecto no oficial de aficionados. Juega con los gráficos, sonidos y reglas de tu propia copia "
     "de Stonecrown; ningún dato del juego viene dentro de esta aplicación."},
    {"Quillmarsh is copyright its contributors and is free software under the GNU General Public License, version 3 or "
     "later. It comes without any warranty.",
     "Quillmarsh es propiedad de sus colaboradores y es software libre bajo la Licencia Pública General de GNU, "
     "versión 3 o posterior. Se ofrece sin ninguna garantía."},
    {"Quillmarsh is not affiliated with or endorsed by the publishers or makers of Stonecrown.",
     "Quillmarsh no está afiliado a los editores ni a los creadores de Stonecrown, ni cuenta con su respaldo."},
    {"Built on SDL2 (zlib licence). Lettering in EB Garamond (SIL Open Font License). The computer opponents run the "
     "classic game's own AI scripts from your copy.",
     "Hecho con SDL2 (licencia zlib). Letras en EB Garamond (SIL Open Font License). Los rivales de la computadora "
     "ejecutan los propios scripts de IA del juego clásico desde tu copia."},
    // Names: buildings
    {"Town Center", "Centro urbano"},
    {"Feudal Town Center", "Centro urbano feudal"},
    {"Castle Town Center", "Centro urbano de los Castillos"},
    {"Imperial Town Center", "Centro urbano imperial"},
    {"House", "Casa"},
    {"Mill", "Molino"},
    {"Lumber Camp", "Aserradero"},
    {"Mining Camp", "Campamento minero"},
    {"Farm", "Granja"},
    {"Dock", "Puerto"},
    {"Barracks", "Cuartel"},
    {"Archery Range", "Galería de tiro"},
    {"Stable", "Establo"},
    {"Blacksmith", "Herrería"},
    {"Monastery", "Monasterio"},
    {"University", "Universidad"},
    {"Siege Workshop", "Taller de asedio"},
    {"Castle", "Castillo"},
    {"Watch Tower", "Atalaya"},
    {"Guard Tower", "Torre de guardia"},
    {"Keep", "Torreón"},
    {"Bombard Tower", "Torre de bombardeo"},
    {"Outpost", "Puesto de avanzada"},
    {"Palisade Wall", "Empalizada"},
    {"Stone Wall", "Muralla de piedra"},
    {"Fortified Wall", "Muralla fortificada"},
    {"Gate", "Puerta"},
    {"Fish Trap", "Trampa para peces"},
    // Names: units
    {"Villager", "Aldeano"},
    {"Builder", "Constructor"},
    {"Farmer", "Granjero"},
    {"Forager", "Recolector"},
    {"Hunter", "Cazador"},
    {"Lumberjack", "Leñador"},
    {"Gold Miner", "Minero de oro"},
    {"Stone Miner", "Cantero"},
    {"Shepherd", "Pastor"},
    {"Fisherman", "Pescador"},
    {"Repairer", "Reparador"},
    {"Relic", "Reliquia"},
    {"King", "Rey"},
    {"Monk", "Monje"},
    {"Monk with Relic", "Monje con reliquia"},
    {"Missionary", "Misionero"},
    {"Militia", "Milicia"},
    {"Man-at-Arms", "Hombre de armas"},
    {"Man at Arms", "Hombre de armas"},
    {"Long Swordsman", "Espadachín de espada larga"},
    {"Two-Handed Swordsman", "Espadachín de mandoble"},
    {"Champion", "Campeón"},
    {"Spearman", "Lancero"},
    {"Pikeman", "Piquero"},
    {"Halberdier", "Alabardero"},
    {"Archer", "Arquero"},
    {"Crossbowman", "Ballestero"},
    {"Arbalest", "Arbalestero"},
    {"Skirmisher", "Hostigador"},
    {"Cavalry Archer", "Arquero a caballo"},
    {"Heavy Cavalry Archer", "Arquero a caballo pesado"},
    {"Heavy Cav Archer", "Arquero a caballo pesado"},
    {"Hand Cannoneer", "Artillero de mano"},
    {"Hand Cannon", "Cañón de mano"},
    {"Scout Cavalry", "Caballería de exploración"},
    {"Light Cavalry", "Caballería ligera"},
    {"Hussar", "Húsar"},
    {"Knight", "Caballero"},
    {"Cavalier", "Caballero noble"},
    {"Paladin", "Paladín"},
    {"Camel", "Camello"},
    {"Heavy Camel", "Camello pesado"},
    {"Battering Ram", "Ariete"},
    {"Capped Ram", "Ariete reforzado"},
    {"Siege Ram", "Ariete de asedio"},
    {"Mangonel", "Catapulta"},
    {"Onager", "Onagro"},
    {"Siege Onager", "Onagro de asedio"},
    {"Scorpion", "Escorpión"},
    {"Heavy Scorpion", "Escorpión pesado"},
    {"Bombard Cannon", "Cañón de bombardeo"},
    {"Trebuchet", "Trabuquete"},
    {"Petard", "Petardero"},
    {"Trade Cart", "Carreta comercial"},
    {"Transport Ship", "Barco de transporte"},
    {"War Galley", "Galera de guerra"},
    {"Galleon", "Galeón"},
    {"Cannon Galleon", "Galeón con cañones"},
    {"Fast Fire Ship", "Brulote rápido"},
    {"Heavy Demolition Ship", "Barco de demolición pesado"},
    {"Longbowman", "Arquero de arco largo"},
    {"Throwing Axeman", "Lanzador de hachas"},
    {"Huskarl", "Huscarle"},
    {"Teutonic Knight", "Caballero teutón"},
    {"Samurai", "Samurái"},
    {"Chu Ko Nu", "Chu Ko Nu"},
    {"Cataphract", "Catafracta"},
    {"War Elephant", "Elefante de guerra"},
    {"Mameluke", "Mameluco"},
    {"Janissary", "Jenízaro"},
    {"Berserk", "Berserker"},
    {"Mangudai", "Mangudai"},
    {"Woad Raider", "Guerrero pintado"},
    {"Conquistador", "Conquistador"},
    {"Jaguar Warrior", "Guerrero jaguar"},
    {"Plumed Archer", "Arquero emplumado"},
    {"Tarkan", "Tarkan"},
    {"War Wagon", "Carro de guerra"},
    {"Eagle Warrior", "Guerrero águila"},
    {"Loom", "Telar"},
    {"Wheelbarrow", "Carretilla"},
    // Names: technologies
    {"Hand Cart", "Carro de mano"},
    {"Town Watch", "Vigilancia urbana"},
    {"Town Patrol", "Patrulla urbana"},
    {"Double-Bit Axe", "Hacha de doble filo"},
    {"Bow Saw", "Sierra de arco"},
    {"Two-Man Saw", "Tronzadera"},
    {"Horse Collar", "Collera"},
    {"Heavy Plow", "Arado pesado"},
    {"Crop Rotation", "Rotación de cultivos"},
    {"Gold Mining", "Minería de oro"},
    {"Gold Shaft Mining", "Pozo de mina de oro"},
    {"Stone Mining", "Cantería"},
    {"Stone Shaft Mining", "Pozo de cantera"},
    {"Masonry", "Albañilería"},
    {"Architecture", "Arquitectura"},
    {"Treadmill Crane", "Grúa de rueda"},
    {"Murder Holes", "Troneras"},
    {"Ballistics", "Balística"},
    {"Chemistry", "Química"},
    {"Siege Engineers", "Ingenieros de asedio"},
    {"Heated Shot", "Munición incendiaria"},
    {"Forging", "Forja"},
    {"Iron Casting", "Fundición de hierro"},
    {"Blast Furnace", "Alto horno"},
    {"Scale Mail Armor", "Armadura de escamas"},
    {"Chain Mail Armor", "Cota de malla"},
    {"Plate Mail Armor", "Armadura de placas"},
    {"Scale Barding Armor", "Barda de escamas"},
    {"Chain Barding Armor", "Barda de malla"},
    {"Plate Barding Armor", "Barda de placas"},
    {"Padded Archer Armor", "Armadura acolchada de arquero"},
    {"Leather Archer Armor", "Armadura de cuero de arquero"},
    {"Ring Archer Armor", "Armadura de anillas de arquero"},
    {"Fletching", "Emplumado"},
    {"Bodkin Arrow", "Flecha punzante"},
    {"Bracer", "Brazal"},
    {"Thumb Ring", "Anillo de pulgar"},
    {"Parthian Tactics", "Tácticas partas"},
    {"Bloodlines", "Linajes"},
    {"Husbandry", "Cría de caballos"},
    {"Squires", "Escuderos"},
    {"Tracking", "Rastreo"},
    {"Conscription", "Reclutamiento"},
    {"Sappers", "Zapadores"},
    {"Hoardings", "Cadalsos"},
    {"Spies", "Espías"},
    {"Coinage", "Acuñación"},
    {"Banking", "Banca"},
    {"Caravan", "Caravana"},
    {"Guilds", "Gremios"},
    {"Cartography", "Cartografía"},
    {"Gillnets", "Redes de enmalle"},
    {"Careening", "Carenado"},
    {"Dry Dock", "Dique seco"},
    {"Shipwright", "Carpintería naval"},
    {"Faith", "Fe"},
    {"Redemption", "Redención"},
    {"Atonement", "Expiación"},
    {"Illumination", "Iluminación"},
    {"Block Printing", "Xilografía"},
    {"Sanctity", "Santidad"},
    {"Fervor", "Fervor"},
    {"Heresy", "Herejía"},
    {"Theocracy", "Teocracia"},
    {"Herbal Medicine", "Medicina herbal"},
    {"Yeomen", "Arqueros libres"},
    {"Bearded Axe", "Hacha barbuda"},
    {"Anarchy", "Anarquía"},
    {"Crenellations", "Almenas"},
    {"Kataparuto", "Kataparuto"},
    {"Rocketry", "Cohetería"},
    {"Logistica", "Logística"},
    {"Mahouts", "Mahouts"},
    {"Zealotry", "Fanatismo"},
    {"Artillery", "Artillería"},
    {"Berserkergang", "Berserkergang"},
    // Names: civilizations, by their number
    {"Drill", "Instrucción"},
    {"Furor Celtica", "Furor Celtica"},
    {"Supremacy", "Supremacía"},
    {"Garland Wars", "Guerras floridas"},
    {"El Dorado", "El Dorado"},
    {"Atheism", "Ateísmo"},
    {"Shinkichon", "Shinkichon"},
    {"Britons", "Britanos"},
    {"Franks", "Francos"},
    {"Goths", "Godos"},
    {"Teutons", "Teutones"},
    {"Japanese", "Japoneses"},
    {"Chinese", "Chinos"},
    {"Byzantines", "Bizantinos"},
    {"Persians", "Persas"},
    {"Saracens", "Sarracenos"},
    {"Turks", "Turcos"},
    {"Vikings", "Vikingos"},
    // Names: ships, animals and elite forms
    {"Mongols", "Mongoles"},
    {"Celts", "Celtas"},
    {"Spanish", "Españoles"},
    {"Aztecs", "Aztecas"},
    {"Mayans", "Mayas"},
    {"Huns", "Hunos"},
    {"Koreans", "Coreanos"},
    {"Fishing Ship", "Barco pesquero"},
    {"Galley", "Galera"},
    {"Longboat", "Drakkar"},
    {"Turtle Ship", "Barco tortuga"},
    {"Fire Ship", "Brulote"},
    {"Demolition Ship", "Barco de demolición"},
    {"Trade Cog", "Coca mercante"},
    {"Sheep", "Oveja"},
    {"Turkey", "Pavo"},
    {"Javelina", "Pecarí"},
    {"Jaguar", "Jaguar"},
    {"Hawk", "Halcón"},
    {"Shore Fish", "Peces de orilla"},
    {"Forage Bush", "Arbusto de forraje"},
    {"Infiltrator", "Infiltrado"},
    {"Saboteur", "Saboteador"},
    {"Elite Longbowman", "Arquero de arco largo de élite"},
    {"Elite Throwing Axeman", "Lanzador de hachas de élite"},
    {"Elite Huskarl", "Huscarle de élite"},
    {"Elite Teutonic Knight", "Caballero teutón de élite"},
    {"Elite Samurai", "Samurái de élite"},
    {"Elite Chu Ko Nu", "Chu Ko Nu de élite"},
    {"Elite Cataphract", "Catafracta de élite"},
    {"Elite War Elephant", "Elefante de guerra de élite"},
    {"Elite Mameluke", "Mameluco de élite"},
    {"Elite Janissary", "Jenízaro de élite"},
    {"Elite Berserk", "Berserker de élite"},
    {"Elite Mangudai", "Mangudai de élite"},
    {"Elite Woad Raider", "Guerrero pintado de élite"},
    {"Elite Conquistador", "Conquistador de élite"},
    {"Elite Jaguar Warrior", "Guerrero jaguar de élite"},
    {"Elite Plumed Archer", "Arquero emplumado de élite"},
    {"Elite Tarkan", "Tarkan de élite"},
    {"Elite War Wagon", "Carro de guerra de élite"},
    {"Elite Turtle Ship", "Barco tortuga de élite"},
    {"Elite Longboat", "Drakkar de élite"},
    {"Elite Eagle Warrior", "Guerrero águila de élite"},
    {"Elite Skirmisher", "Hostigador de élite"},
    {"Elite Cannon Galleon", "Galeón con cañones de élite"},
    {"Trebuchet (Packed)", "Trabuquete (recogido)"},
    {"Gold Mine", "Mina de oro"},
    {"Stone Mine", "Cantera de piedra"},
};

// Keys are the civilization numbers 1 to 18, as taken by Lang::civ_text: 3 gives the text that
// starts with "Godos", and a number without a row gives the caller's English text. Each
// description is one string, its layout made by the line breaks inside it. Percent signs stand
// single here because civ_text returns the text without filling it, unlike the templates in
// UI_ROWS. Names of civilizations, units and technologies also appear in UI_ROWS, for example
// "Yeomen" as "Arqueros libres", so a renamed one has to be changed in both places.
constexpr std::pair<int, std::string_view> CIV_ROWS[] = {
    {1, "Britanos\n"
        "Civilización de arqueros a pie\n"
        "\n"
        "· Centros urbanos un 50% más baratos en madera desde la Edad de los Castillos\n"
        "· Arqueros a pie +1 de alcance en la Edad de los Castillos y +1 en la Imperial\n"
        "· Pastores un 25% más rápidos\n"
        "\n"
        "Unidad única: Arquero de arco largo (arquero)\n"
        "\n"
        "Tecnología única: Arqueros libres (+1 de alcance para arqueros a pie, +2 de ataque para torres)\n"
        "\n"
        "Bonificación de equipo: Galerías de tiro un 20% más rápidas"},
    {2, "Francos\n"
        "Civilización de caballería\n"
        "\n"
        "· Castillos un 25% más baratos\n"
        "· Caballeros +20% de puntos de vida\n"
        "· Mejoras de granja gratis (requieren Molino)\n"
        "\n"
        "Unidad única: Lanzador de hachas (infantería)\n"
        "\n"
        "Tecnología única: Hacha barbuda (+1 de alcance para lanzadores de hachas)\n"
        "\n"
        "Bonificación de equipo: Caballeros +2 de línea de visión"},
    {3, "Godos\n"
        "Civilización de infantería\n"
        "\n"
        "· Infantería un 10% más barata en la Edad Feudal, un 15% en la de los Castillos y un 25% en la Imperial\n"
        "· Infantería +1 de ataque contra edificios\n"
        "· Aldeanos +5 de ataque contra jabalíes\n"
        "· +10 de población en la Edad Imperial\n"
        "\n"
        "Unidad única: Huscarle (infantería)\n"
        "\n"
        "Tecnología única: Anarquía (crea huscarles en el Cuartel)\n"
        "\n"
        "Bonificación de equipo: Cuarteles un 20% más rápidos"},
    {4, "Teutones\n"
        "Civilización de infantería\n"
        "\n"
        "· Monjes curan desde el doble de distancia\n"
        "· Torres admiten el doble de unidades en guarnición\n"
        "· Troneras gratis\n"
        "· Granjas un 33% más baratas\n"
        "\n"
        "Unidad única: Caballero teutón (infantería)\n"
        "\n"
        "Tecnología única: Almenas (+3 de alcance para Castillos; la infantería en guarnición dispara flechas)\n"
        "\n"
        "Bonificación de equipo: Unidades más resistentes a la conversión"},
    {5, "Japoneses\n"
        "Civilización de infantería\n"
        "\n"
        "· Barcos pesqueros con el doble de puntos de vida y +2 de armadura contra proyectiles\n"
        "· Molino, Aserradero y Campamento minero un 50% más baratos\n"
        "· Infantería ataca un 25% más rápido desde la Edad Feudal\n"
        "\n"
        "Unidad única: Samurái (infantería)\n"
        "\n"
        "Tecnología única: Kataparuto (los trabuquetes disparan y se montan más rápido)\n"
        "\n"
        "Bonificación de equipo: Galeras +50% de línea de visión"},
    {6, "Chinos\n"
        "Civilización de arqueros\n"
        "\n"
        "· Empiezan con +3 aldeanos, pero con -150 de alimento y -50 de madera\n"
        "· Tecnologías un 10% más baratas en la Edad Feudal, un 15% en la de los Castillos y un 20% en la Imperial\n"
        "· Centros urbanos alojan a 10 de población\n"
        "· Barcos de demolición +50% de puntos de vida\n"
        "\n"
        "Unidad única: Chu Ko Nu (arquero)\n"
        "\n"
        "Tecnología única: Cohetería (+2 de ataque para Chu Ko Nu, +4 para escorpiones)\n"
        "\n"
        "Bonificación de equipo: Granjas +45 de alimento"},
    {7, "Bizantinos\n"
        "Civilización defensiva\n"
        "\n"
        "· Edificios +10% de puntos de vida en la Edad Oscura, hasta +40% en la Imperial\n"
        "· Camellos, hostigadores y piqueros un 25% más baratos\n"
        "· Brulotes +20% de ataque\n"
        "· Avanzar a la Edad Imperial cuesta un 33% menos\n"
        "· Vigilancia urbana gratis\n"
        "\n"
        "Unidad única: Catafracta (caballería)\n"
        "\n"
        "Tecnología única: Logística (las catafractas causan daño por arrollamiento)\n"
        "\n"
        "Bonificación de equipo: Monjes curan un 50% más rápido"},
    {8, "Persas\n"
        "Civilización de caballería\n"
        "\n"
        "· Empiezan con +50 de madera y +50 de alimento\n"
        "· Centros urbanos y puertos con el doble de puntos de vida\n"
        "· Centros urbanos y puertos trabajan más rápido en cada edad\n"
        "\n"
        "Unidad única: Elefante de guerra (caballería)\n"
        "\n"
        "Tecnología única: Mahouts (elefantes de guerra un 30% más rápidos)\n"
        "\n"
        "Bonificación de equipo: Caballeros +2 de ataque contra arqueros"},
    {9, "Sarracenos\n"
        "Civilización de camellos\n"
        "\n"
        "· El Mercado cuesta 75 de madera menos\n"
        "· Comisión del mercado de solo un 5%\n"
        "· Barcos de transporte con el doble de puntos de vida y de carga\n"
        "· Galeras atacan un 20% más rápido\n"
        "· Arqueros a caballo +3 de ataque contra edificios\n"
        "\n"
        "Unidad única: Mameluco (camello)\n"
        "\n"
        "Tecnología única: Fanatismo (camellos y mamelucos +30 de puntos de vida)\n"
        "\n"
        "Bonificación de equipo: Arqueros a pie +1 de ataque contra edificios"},
    {10, "Turcos\n"
         "Civilización de pólvora\n"
         "\n"
         "· Unidades de pólvora +25% de puntos de vida\n"
         "· Tecnologías de pólvora un 50% más baratas\n"
         "· Química gratis\n"
         "· Mineros de oro un 15% más rápidos\n"
         "· Mejoras de Caballería ligera y Húsar gratis\n"
         "\n"
         "Unidad única: Jenízaro (pólvora)\n"
         "\n"
         "Tecnología única: Artillería (+2 de alcance para torres de bombardeo, cañones y galeones)\n"
         "\n"
         "Bonificación de equipo: Unidades de pólvora se entrenan un 20% más rápido"},
    {11, "Vikingos\n"
         "Civilización de infantería y naval\n"
         "\n"
         "· Barcos de guerra un 20% más baratos\n"
         "· Infantería +10% de puntos de vida en la Edad Feudal, hasta +20% en la Imperial\n"
         "· Carretilla y Carro de mano gratis\n"
         "\n"
         "Unidades únicas: Berserker (infantería),\n"
         "Drakkar (barco)\n"
         "\n"
         "Tecnología única: Berserkergang (los berserkers se curan más rápido)\n"
         "\n"
         "Bonificación de equipo: Puertos un 25% más baratos"},
    {12, "Mongoles\n"
         "Civilización de arqueros a caballo\n"
         "\n"
         "· Arqueros a caballo disparan un 20% más rápido\n"
         "· Caballería ligera y húsares +30% de puntos de vida\n"
         "· Cazadores un 50% más rápidos\n"
         "\n"
         "Unidad única: Mangudai (arquero a caballo)\n"
         "\n"
         "Tecnología única: Instrucción (armas de asedio un 50% más rápidas)\n"
         "\n"
         "Bonificación de equipo: Caballería de exploración +2 de línea de visión"},
    {13, "Celtas\n"
         "Civilización de infantería y asedio\n"
         "\n"
         "· Infantería un 15% más rápida\n"
         "· Leñadores un 15% más rápidos\n"
         "· Armas de asedio disparan un 20% más rápido\n"
         "· Las ovejas no se pueden robar si están\n"
         "en la línea de visión de una unidad celta\n"
         "\n"
         "Unidad única: Guerrero pintado (infantería)\n"
         "\n"
         "Tecnología única: Furor Celtica (unidades del Taller de asedio +50% de puntos de vida)\n"
         "\n"
         "Bonificación de equipo: Talleres de asedio un 20% más rápidos"},
    {14, "Españoles\n"
         "Civilización de pólvora y monjes\n"
         "\n"
         "· Constructores un 30% más rápidos\n"
         "· Mejoras de la Herrería sin coste de oro\n"
         "· Galeones con cañones se benefician de Balística\n"
         "\n"
         "Unidades únicas: Conquistador (artillero a caballo), Misionero (monje a caballo)\n"
         "\n"
         "Tecnología única: Supremacía (aldeanos mejores en combate)\n"
         "\n"
         "Bonificación de equipo: Unidades comerciales +33% de oro"},
    {15, "Aztecas\n"
         "Civilización de infantería y monjes\n"
         "\n"
         "· Aldeanos cargan +5\n"
         "· Unidades militares se entrenan un 15% más rápido\n"
         "· Monjes +5 de puntos de vida por cada tecnología del Monasterio\n"
         "· Empiezan con +50 de oro\n"
         "\n"
         "Unidad única: Guerrero jaguar (infantería)\n"
         "\n"
         "Tecnología única: Guerras floridas (+4 de ataque para la infantería)\n"
         "\n"
         "Bonificación de equipo: Reliquias +33% de oro"},
    {16, "Mayas\n"
         "Civilización de arqueros\n"
         "\n"
         "· Empiezan con +1 aldeano y un Guerrero águila, pero con -50 de alimento\n"
         "· Recursos duran un 20% más\n"
         "· Arqueros un 10% más baratos en la Edad Feudal, hasta un 30% en la Imperial\n"
         "\n"
         "Unidad única: Arquero emplumado (arquero)\n"
         "\n"
         "Tecnología única: El Dorado (guerreros águila +40 de puntos de vida)\n"
         "\n"
         "Bonificación de equipo: Murallas un 50% más baratas"},
    {17, "Hunos\n"
         "Civilización de caballería\n"
         "\n"
         "· No necesitan casas, pero empiezan con -100 de madera\n"
         "· Arqueros a caballo un 25% más baratos en la Edad de los Castillos y un 30% en la Imperial\n"
         "· Trabuquetes +30% de precisión\n"
         "\n"
         "Unidad única: Tarkan (caballería)\n"
         "\n"
         "Tecnología única: Ateísmo (las victorias por reliquias y por Maravilla\n"
         "tardan más; espías un 50% más baratos)\n"
         "\n"
         "Bonificación de equipo: Establos un 20% más rápidos"},
    {18, "Coreanos\n"
         "Civilización de torres y naval\n"
         "\n"
         "· Aldeanos +2 de línea de visión\n"
         "· Canteros un 20% más rápidos\n"
         "· Mejoras de torres gratis\n"
         "(la Torre de bombardeo requiere Química)\n"
         "\n"
         "Unidades únicas: Carro de guerra (arquero a caballo)\n"
         "· Barco tortuga (barco)\n"
         "\n"
         "Tecnología única: Shinkichon (+1 de alcance para catapultas y onagros)\n"
         "\n"
         "Bonificación de equipo: Catapultas con menor alcance mínimo"},
};

}  // namespace

// The span takes its length from the array, so adding a row needs no count to be updated. It only
// points at the rows, which is fine for as long as the program runs because the array has static
// storage. Both are constant expressions, so the span is set before any dynamic initialization and
// can be read from another file's static initializers.
const std::span<const std::pair<std::string_view, std::string_view>> LangEs::UI{UI_ROWS};
// Keyed by number instead of English text, hence a span of its own with a different pair type; it
// views CIV_ROWS under the same lifetime rule. The rows stand in ascending order, but Lang keeps
// them in a map by number, so its lookup does not depend on that order.
const std::span<const std::pair<int, std::string_view>> LangEs::CIV_TEXT{CIV_ROWS};

}  // namespace quill
