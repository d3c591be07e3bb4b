/*
 * Copies a randomly drawn template, spawn position included, and replaces only its block colour.
 */
#include "engine/piece_random.h"

#include "engine/board.h"
#include "engine/piece_templates.h"

Piece RandomPiece(PieceRandom& random) {
    Piece piece = PieceTemplates()[random.Next() % kPieceKinds];
    piece.block = BLOCK_COLOURS[random.Next() % BLOCK_COLOURS.size()];
    return piece;
}
